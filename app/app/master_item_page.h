#pragma once

#include "app/master_item.h"
#include "common/navigation/master_source.h"

#include <QPointer>
#include <QWidget>

// The page the router shows for a page id: the page of the first side-panel entry with that
// id; while no entry has it and a list is still loading, a progress indicator; else the
// first entry's page, the search page. The page is kept while its entry stays the same.
class StateScope;
class MasterItemPage : public QWidget {
    Q_OBJECT

public:
    MasterItemPage(StateScope& scope, QString pageId, QWidget* parent = nullptr);

    const QString& pageId() const { return pageId_; }
    // The page shown, or null while the progress indicator is.
    QWidget* page() const { return page_; }
    bool showsProgress() const { return progress_ != nullptr; }

private:
    void refresh();
    void show(QWidget* widget);

    StateScope& scope_;
    QString pageId_;
    QList<MasterSource::Live> sources_;
    QPointer<QWidget> page_;
    QPointer<QWidget> progress_;
    // The entry shown: its group and page id.
    std::optional<std::pair<MasterItem::Group, QString>> shown_;
};
