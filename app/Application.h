/*
 * Declares the call that runs the game and returns its status.
 */
#pragma once

namespace hr {
int RunApplication(int argc, char** argv);
}
