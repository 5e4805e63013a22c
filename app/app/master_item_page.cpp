#include "app/master_item_page.h"

MasterItemPage::MasterItemPage(QString pageId, QWidget* parent) : QWidget(parent), pageId_(std::move(pageId)) {}
