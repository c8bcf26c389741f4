#pragma once
// The window's way into the game's pause: what Escape (and a gamepad's Start) and the loss of the
// window's focus do in the scene that is playing, whether a level (GameManager) or the sandbox.
//
// OpenPausePanel (focus lost): opens the pause panel when the scene can be paused now; it does
// nothing once the level has ended, while a pause is up or on its way, or while something else
// (the no-connection panel) holds the clock at 0.
//
// PressEscape (Escape, Start): backs out of what is open: the settings panel closes (back to play,
// or to the pause panel it was opened from), the pause panel resumes, and otherwise the pause
// panel opens as OpenPausePanel opens it. On a level's success or failure panel it does nothing,
// so their buttons stay the way on.
//
// Both return whether they changed anything. Free functions over the scene's static instances.
namespace game {

bool OpenPausePanel();
bool PressEscape();

}  // namespace game
