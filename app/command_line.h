// The command line of the kelvar executable: options, --help, and the choice between
// the windowed game, the headless runner and printing the store.
#pragma once

// Parses the arguments and runs what they ask for; returns the process exit code
// (2 for a usage error).
int Run_Command_Line(int argc, char** argv);
