#include "app/sidebar_button.h"

#include "app/master_detail_shell.h"
#include "common/view/icons/iconz.h"

#include <QTransform>

SidebarButton::SidebarButton(QWidget* parent) : QToolButton(parent) {
    setObjectName(QStringLiteral("sidebarButton"));
    const IconData icon = Iconz::sidebar();
    QPixmap pixmap = Iconz::pixmap(icon, 24);
    // The menu glyph stands for the side panel mirrored, as it opens from the trailing edge.
    if (icon.set == IconSet::material) pixmap = pixmap.transformed(QTransform::fromScale(-1, 1));
    setIcon(QIcon(pixmap));
    setIconSize(QSize(24, 24));
    connect(this, &QToolButton::clicked, this, [] {
        if (MasterDetailShell* shell = masterScaffold()) shell->openEndDrawer();
    });
}
