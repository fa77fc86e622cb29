#pragma once
#include "AfterWork.h"
#include "KeyDown.h"
#include "Opening.h"
#include "OutsideRuns.h"
#include "Passing.h"
#include "platform/WindowSystem.h"

#include <QObject>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;

namespace HeldKeys {

class Closing;
class Job;

// The one application filter of keys, which asks its rules in the order
// HeldKeys.h writes (HeldKeys.cpp), and what the rules reach of it: the rules
// in force, each registered as it starts and unregistered as it ends, and the
// time of the user's last key or click.
class Router : public QObject
{
public:
    static Router *installed() { return s_installed; }
    static void install();

    std::vector<std::unique_ptr<Opening>> openings;
    std::vector<Job *> jobs;
    std::vector<Closing *> runs;
    KeyDown down;
    Passing passing;
    AfterWork afterWork;
    // The time of the user's last key or click the program read.
    std::optional<WindowSystem::Stamp> lastInput;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    using QObject::QObject;

    bool placed(QObject *object, QKeyEvent *key);
    void notesInput(const QObject *object, const QEvent *event);
    void follow(QObject *object, QEvent *event);
    void focusMoved(QWidget *now);

    OutsideRuns m_outside{down};
    // How deep in the router's own calls the event under way is.
    int m_depth = 0;
    static inline Router *s_installed = nullptr;
};

template <typename T>
void unregister(std::vector<T *> &rules, const T *rule)
{
    std::erase(rules, rule);
}

}
