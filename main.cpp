// roomescape: a room-escape puzzle game of fifty rooms.
#include "engine/app.h"
#include "shell/start.h"

int main(int argc, char** argv) { return engine::runApp(argc, argv, game::start); }
