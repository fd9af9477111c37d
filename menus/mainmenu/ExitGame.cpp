/*
 * Passes the quit request straight on to the engine's Application.
 */
#include "menus/mainmenu/ExitGame.h"

#include "engine/core/Application.h"

void ExitGame::ExitGameNow() { Engine::Application::Quit(); }
