#pragma once

namespace App {

// Parses the command line, builds the world and runs the game: in a window,
// or headless on the stepped clock.
int Run(int argc, char** argv);

}  // namespace App
