// The logging facility's start-up: the manager, the global logger and the assertion handler.
#pragma once

#include "platform/logging/CodeSiteLogger.h"
#include "platform/logging/CodeSiteManager.h"

#include <functional>

// Made by the start-up, freed by the shut-down; nullptr outside.
extern TCodeSiteManager* CodeSiteManager;
extern TCodeSiteLogger* CodeSite;

// What a program adds to the facility; either may be empty.
struct TCodeSiteExtensions {
    // Runs last in the start-up, once the manager, the global logger and the handler exist.
    std::function<void()> StartupStep;
    // Given to the manager for every message's texts.
    TCodeSiteTextProtection TextProtection;
};

namespace CodeSiteLogging {
// Makes the manager and the global logger (no owner), installs the facility's assertion
// handler as the run time's assertion hook (it raises EAssertionFailed with the run time's
// text and sends nothing), then runs the added start-up step.
void Initialize(TCodeSiteExtensions Extensions);
// Puts the previous assertion hook back and frees the logger and the manager.
void Finalize();
} // namespace CodeSiteLogging
