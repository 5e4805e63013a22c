#include "app/master_detail_shell.h"

#include <QVBoxLayout>

MasterDetailShell::MasterDetailShell(AppRouter&, QWidget* page, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page);
}
