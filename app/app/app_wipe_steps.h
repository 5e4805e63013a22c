/*
 * Declares the wipe's steps as asynchronous tasks that share nothing but a registry, in which each
 * finds its service.
 */
#pragma once

#include "custom_content/service/wipe_steps.h"

class ServiceRegistry;

// The wipe's steps over the application's own services.
class AppWipeSteps : public WipeSteps {
public:
    explicit AppWipeSteps(ServiceRegistry& registry) : registry_(&registry) {}

    QCoro::Task<void> wipePodcasts() override;
    QCoro::Task<void> wipeRadio() override;
    QCoro::Task<void> wipeLocalAudio() override;
    QCoro::Task<void> resetPlayer() override;
    QCoro::Task<void> wipeSettings() override;
    QCoro::Task<void> reclaimDiskSpace() override;

private:
    // Not owned: the registry must outlive this object and any step still running.
    ServiceRegistry* registry_;
};
