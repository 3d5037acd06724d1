#pragma once

#include <QAccessible>
#include <QString>

namespace korvane::qt {

// A widget that says itself what a screen reader calls it, in the current
// language at the time it is asked (a model card, a colour choice).
class SelfNamed {
 public:
  virtual ~SelfNamed() = default;
  virtual QString AccessibleName() const = 0;
  virtual QString AccessibleDescription() const { return {}; }
  virtual QAccessible::Role AccessibleRole() const = 0;
  // What pressing it does (a click), for screen readers that offer it.
  virtual void AccessiblePress() {}
};

// Makes the program's own widgets known to screen readers: the painted item
// widgets, the sliders (by the number the user sees), the colour choices,
// the battery, the self-named widgets, the dialogs' roles, and the pop-ups
// among the application's windows. Runs once, before any window is built.
void InstallAccessibility();

}  // namespace korvane::qt
