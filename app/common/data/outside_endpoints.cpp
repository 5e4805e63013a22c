/*
 * Builds the set of service addresses from the defaults in OutsideEndpoints and, when
 * TAVELUNE_TEST_SEAMS is defined, replaces those that environment variables name. The variables
 * are read at each call of fromEnvironment(), so they must be set before it; a struct already
 * returned does not follow later changes.
 */
#include "common/data/outside_endpoints.h"

using namespace Qt::StringLiterals;

// Sets scheme and host as separate parts, so host must be a bare name without port or path; the
// port stays unset and the HTTPS default applies.
QUrl OutsideEndpoints::httpsHost(const QString& host) {
    QUrl url;
    url.setScheme(u"https"_s);
    url.setHost(host);
    return url;
}

OutsideEndpoints OutsideEndpoints::fromEnvironment() {
    OutsideEndpoints e;
#ifdef TAVELUNE_TEST_SEAMS
    // The radio directory on a loopback server: its resolver, and one base for every host.
    if (qEnvironmentVariableIsSet("TAVELUNE_TEST_RADIO_RESOLVER")) {
        e.radioResolver = QUrl(qEnvironmentVariable("TAVELUNE_TEST_RADIO_RESOLVER"));
        // Read only when the resolver variable is set, so the two go together: with the resolver
        // alone this URL is empty, and so are the three addresses taken from it.
        const QUrl hostBase(qEnvironmentVariable("TAVELUNE_TEST_RADIO_HOST_BASE"));
        e.radioHostBase = [hostBase](const QString&) { return hostBase; };
        e.musicBrainz = hostBase;
        e.coverArtArchive = hostBase;
    }
    // Every other address, each on a loopback server of its own if wanted.
    const std::pair<const char*, QUrl OutsideEndpoints::*> overrides[] = {
        {"TAVELUNE_TEST_RELEASE_API", &OutsideEndpoints::releaseApi},
        {"TAVELUNE_TEST_ITUNES", &OutsideEndpoints::iTunes},
        {"TAVELUNE_TEST_PODCAST_INDEX", &OutsideEndpoints::podcastIndex},
        {"TAVELUNE_TEST_LASTFM_API", &OutsideEndpoints::lastFmApi},
        {"TAVELUNE_TEST_LASTFM_AUTH_PAGE", &OutsideEndpoints::lastFmAuthPage},
        {"TAVELUNE_TEST_LISTENBRAINZ_API", &OutsideEndpoints::listenBrainzApi},
        {"TAVELUNE_TEST_LRCLIB", &OutsideEndpoints::lrcLib},
    };
    // Writes through a pointer to member, so a new override needs just a row in the table above;
    // an unset variable leaves the default in place.
    for (const auto& [variable, field] : overrides)
        if (qEnvironmentVariableIsSet(variable)) e.*field = QUrl(qEnvironmentVariable(variable));
#endif
    return e;
}
