#pragma once

#include <QWidget>

// The page the router shows for a page id.
class MasterItemPage : public QWidget {
    Q_OBJECT
public:
    explicit MasterItemPage(QString pageId, QWidget* parent = nullptr);
    const QString& pageId() const { return pageId_; }

private:
    QString pageId_;
};
