#pragma once

// Installs the crash catcher for uncaught exceptions and fatal signals; called by the hand-over
// to the drawer frame.
//
// Stand-in until crash catching is built: it installs nothing.
void InstallCrashCatch();
