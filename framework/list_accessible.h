#pragma once

// How screen readers see the framework's controls. A list control is a table of rows, each row
// holding one cell per column (Name, Time, Size) with the column's heading as the cell's header,
// so a reader says a row at a time instead of loose cells. Decorative statics (rules drawn with
// underscores, pictures) are separators with no name, so they are not read out; drop-down lists
// say their label's name, not the item they show.

class QObject;
class QWidget;

namespace framework {

// Installs the accessibility factory once per process; later calls do nothing.
void InstallAccessibility();

// Marks `widget` as decoration: read as a nameless separator.
void MarkDecorative(QWidget* widget);
// Marks a drop-down list as named by its label (its accessible name), before it is shown.
void MarkNamedByLabel(QWidget* widget);

}  // namespace framework
