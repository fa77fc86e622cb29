#pragma once
#include <vector>

class QKeyEvent;
class QObject;

namespace HeldKeys {

class Closing;

// Rule 8 (Blocked): a key for a window a modal window blocks (Qt would drop
// it; WindowSystem passes it here) goes to the dialog a modal run (`runs`,
// the oldest first) shows over the window it was typed in, where that one is
// blocked in turn, to the dialog shown over it; a key for a window nothing was
// opened over goes nowhere.
bool toTheWindowOpenedOver(const QObject *object, QKeyEvent *key, const std::vector<Closing *> &runs);

}
