#pragma once

class ParentController;

// The printed-paper screens' turning loading view: the screen's WaitView, 320 × 94 across the
// middle of its view, clear and taking no touches, made on first use.
namespace paperwait {

// Adds it when it is not shown and starts it when it does not turn.
void show(ParentController& screen);
// Stops and removes it when it turns.
void hide(ParentController& screen);

}
