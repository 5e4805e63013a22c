#pragma once

#include "settings/data/license_entry.h"

#include <QList>
#include <QWidget>

#include <memory>

class LicenseStore;
class NaviButton;
class QLabel;
class QListWidget;
class QStackedWidget;
class QToolButton;
class QVariantAnimation;

// One licence entry's paragraphs, scrolling.
class LicenseText : public QWidget {
    Q_OBJECT
public:
    explicit LicenseText(const LicenseEntry& entry, QWidget* parent = nullptr);
    // Left padding of a paragraph: 20, plus 16 per indent level (-1 centres it).
    static int startPadding(int indent) { return 20 + 16 * indent; }
};

// Previous, the page marks and next, for a package with more than one licence.
class NaviBar : public QWidget {
    Q_OBJECT
public:
    NaviBar(int pageCount, QWidget* parent = nullptr);

    NaviButton* previous() const { return previous_; }
    NaviButton* next() const { return next_; }
    QList<QToolButton*> marks() const { return marks_; }
    // Shows the current page and which steps are possible.
    void setPage(int page);

Q_SIGNALS:
    void pageRequested(int page);

private:
    int pageCount_;
    int page_ = 0;
    NaviButton* previous_ = nullptr;
    NaviButton* next_ = nullptr;
    QList<QToolButton*> marks_;
};

// The licences of one package as pages that change only through the navigation bar.
class LicenseView : public QWidget {
    Q_OBJECT
public:
    static constexpr int animationMs = 200;

    LicenseView(const QList<LicenseEntry>& entries, QWidget* parent = nullptr);

    QString title() const;
    int currentPage() const;
    int pageCount() const;
    NaviBar* naviBar() const { return bar_; }
    QToolButton* closeButton() const { return close_; }
    void animateTo(int page);

private:
    QLabel* title_ = nullptr;
    QToolButton* close_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    NaviBar* bar_ = nullptr;
    QVariantAnimation* animation_ = nullptr;
    double position_ = 0;
};

// The licences dialog: the packages on the left, the chosen one's licences on the right.
class LicensesDialog : public QWidget {
    Q_OBJECT
public:
    explicit LicensesDialog(std::shared_ptr<LicenseStore> store, QWidget* parent = nullptr);

    QListWidget* packageList() const { return list_; }
    LicenseView* licenseView() const { return view_; }
    void choose(int row);

    static LicensesDialog* open(std::shared_ptr<LicenseStore> store, QWidget* context);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    std::shared_ptr<LicenseStore> store_;
    QListWidget* list_ = nullptr;
    QWidget* detail_ = nullptr;
    LicenseView* view_ = nullptr;
    bool shownOnce_ = false;
};
