#pragma once

#include <QString>

#include <QtGlobal>

#include <functional>

class QWidget;

// One entry of a navigator: a page, or an overlay drawn over the route below it.
struct Route {
    // A detail page's page id, or a location (beginning with "/") for a routed page.
    QString name;
    // Routed pages with equal keys are one page: going to it again keeps its widget.
    QString key;
    // Builds the route's widget; called again whenever the widget must be rebuilt.
    std::function<QWidget*()> build;
    // False: the widget is destroyed while another route covers it and rebuilt when it is
    // uncovered, so whatever it watches is let go meanwhile.
    bool maintainState = true;
    // False: drawn over the route below, which stays visible (dialogs and overlays).
    bool opaque = true;
    // Given by the navigator when the route is added; unique for the process.
    quint64 id = 0;

    // A page pushed by id on top of a routed page.
    bool isDetail() const { return !name.isEmpty() && !name.startsWith(u'/'); }
};
