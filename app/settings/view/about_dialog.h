#pragma once

#include <QWidget>

class QGridLayout;
class QLabel;
class QVBoxLayout;
class StateScope;

// The contributors' avatars, the sponsoring heading, the credits and the copyright line.
class AboutPage : public QWidget {
    Q_OBJECT
public:
    explicit AboutPage(StateScope& scope, QWidget* parent = nullptr);

    // The contributors' cells (their tooltips are the logins), the failure text, the credits.
    QList<QWidget*> contributorCells() const;
    QLabel* failureText() const { return failure_; }
    QList<QLabel*> credits() const { return credits_; }
    bool isLoading() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    StateScope& scope_;
    QWidget* contributors_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QWidget* ring_ = nullptr;
    QLabel* failure_ = nullptr;
    QList<QLabel*> credits_;
};

// The contributors dialog: a title bar with a close button over the about page, 600 by 800.
class AboutDialog : public QWidget {
    Q_OBJECT
public:
    explicit AboutDialog(StateScope& scope, QWidget* parent = nullptr);
    AboutPage* page() const { return page_; }

    static AboutDialog* open(StateScope& scope, QWidget* context);

private:
    AboutPage* page_ = nullptr;
};
