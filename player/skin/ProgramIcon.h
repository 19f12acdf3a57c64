#pragma once

#include <QIcon>
#include <QString>

// The program's icon for its windows, in every size the skin draws
// (RES\Icon\). An icon file that is missing or unreadable leaves out its
// size only: a window without an icon still works.
QIcon ProgramIcon(const QString& appDir);
