/*
 * Polls for Escape in Update and quits the application.
 */
#include "game/whip/Quit.h"

#include "engine/core/Application.h"
#include "engine/input/Input.h"

void Quit::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) Engine::Application::Quit();
}
