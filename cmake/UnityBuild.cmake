# NOTE: most of a file's compile time goes on the headers it shares with its
# neighbours, so the program's libraries compile their files in batches of
# eight (one translation unit each); the tests stay one unit per file.
# `-DDEVA_UNITY_BUILD=OFF` compiles every file on its own.
option(DEVA_UNITY_BUILD "Compile the program's libraries a batch of their files at a time" ON)

# Files compiled on their own: a name they keep to themselves is also defined
# by a file before them in their batch (cmake/UnityBatchCheck.py finds them);
# and the plug-in's own copies of common/ files, so that a program linking
# both takes from libcommon.a no batch that defines the copies' symbols again.
set(DEVA_UNITY_SKIP
  common/MD5.cpp
  common/PercentEncode.cpp
  app/ExitDlg.cpp
  app/NewDlgBar.cpp
  chart/DrawGraphViewNavigation.cpp
  chart/FloatingTip.cpp
  chart/IndexInfoWnd.cpp
  feed/AgentLoginExchange.cpp
  feed/HongKongGoodsFiles.cpp
  feed/ProxySocket.cpp
  hkscreen/SubKelmView1.cpp
  hkscreen/TQStockView.cpp
  lists/FrameEdit.cpp
  market/ManageHistoryData_Snapshots.cpp
  news/DlgSetNewsTab.cpp
  news/DlgSetNewsType.cpp
  news/NewsKeywordDialogs.cpp
  news/NewsTitleRules.cpp
  pages/ChartContainer.cpp
  pages/MyFontDlg.cpp
  pages/TodayView.cpp
  platform/ui/ListCtrl.cpp
  plugin/ui/UIWindowMain_Lists.cpp
  plugin/ui/UIWindowMain_Ticket.cpp
  testing/CommunityServicePeer.cpp
  testing/StationProbePeer.cpp
  webpanels/EconomicCalendar.cpp
  webpanels/SupportLevels.cpp
  webpanels/SupportResistantDisplay33.cpp)

# deva_unity_build(<target>): called in the folder that adds <target>.
function(deva_unity_build target)
  if(NOT DEVA_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  set_property(GLOBAL APPEND PROPERTY DEVA_UNITY_FOLDERS ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.dir/Unity)
  get_target_property(sources ${target} SOURCES)
  foreach(source ${sources})
    file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    if(path IN_LIST DEVA_UNITY_SKIP)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()
