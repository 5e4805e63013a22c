#pragma once

class ServiceRegistry;

// Empties the in-memory picture cache of the registry, the pictures in use included (views
// keep what they already show until they are rebuilt).
void clearInMemoryImageCache(ServiceRegistry& services);
