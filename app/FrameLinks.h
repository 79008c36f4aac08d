#pragma once
// The services the running program lends the layers below the main frame:
// the chart's hooks and the login's nick-name display. Linked once the frame
// window and the first page stand, unlinked before either goes.
class CMainFrame;

// The frame's page book becomes the page views' host.
void LinkFrameServices(CMainFrame& frame);
void UnlinkFrameServices();
