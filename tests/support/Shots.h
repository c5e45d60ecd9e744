#pragma once

// Screens that scripts/screens renders to PNG. Each test folder lists its own in a
// <Folder>Shots.cpp with one static ShotList.
#include "ui/Navigator.h"

#include <QList>
#include <QSize>
#include <QString>
#include <functional>
#include <initializer_list>

namespace dayloom::test {

struct Shot {
    QString name;
    QString type;                            // a type of a module, loaded as the whole window
    std::function<void(Navigator &)> routes; // or: a route stack to draw
    QSize size {390, 844};                   // the window (a phone unless said)
};

struct ShotList {
    ShotList(std::initializer_list<Shot> shots) { all().append(QList<Shot>(shots)); }
    static QList<Shot> &all()
    {
        static QList<Shot> shots;
        return shots;
    }
};

} // namespace dayloom::test
