/*
 * Makes a new network manager on each call, with the transfer time-out already applied.
 */
#include "adapters/http_client_module.h"

std::shared_ptr<QNetworkAccessManager> HttpClientModule::client() const {
    auto manager = std::make_shared<QNetworkAccessManager>();
    manager->setTransferTimeout(int(transferTimeout.count()));
    return manager;
}
