#pragma once

#include <QWidget>

// The bar that holds a page's control panel above its list: the panel centred with 20 free on
// each side, 70 high, then 10 free, on the page's background.
class SliverAudioPageControlPanel : public QWidget {
    Q_OBJECT
public:
    explicit SliverAudioPageControlPanel(QWidget* controlPanel, QWidget* parent = nullptr);
    QWidget* controlPanel() const { return panel_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* panel_;
};
