#pragma once
// The demo's packets, each stuffed into a frame of the agent's stream.
#include <stdexcept>
#include <string>

#include "testing/FeedFrames.h"

// A packet the scheme cannot carry with this control byte is left out.
template <typename Build>
void AddFrame(std::string& frames, Build build) {
    try {
        frames += StuffFrame(build());
    } catch (const std::invalid_argument&) {
    }
}
