/*
 * Gives arbitrary bytes to one of four readings, chosen by the first byte, with the rest as the
 * answer's body. RadioException is an accepted outcome; any other exception ends the run.
 */
#include "fuzz_support.h"
#include "radio/data/radio_exception.h"
#include "radio/service/radio_directory_connection.h"
#include "radio/service/radio_host_finder.h"

// The radio directory's answers: stations, tags, and the host look-up's DNS-over-HTTPS answer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray body = fuzzBytes(data + 1, size - 1);
    try {
        // A first byte of 6 leaves 2 and reads the body as a typeA answer; the default branch
        // takes remainder 3.
        switch (data[0] % 4) {
            case 0:
                (void)RadioDirectoryConnection::parseStations(body);
                break;
            case 1:
                (void)RadioDirectoryConnection::parseTags(body);
                break;
            case 2:
                (void)RadioHostFinder::answerData(body, RadioHostFinder::typeA);
                break;
            default:
                (void)RadioHostFinder::answerData(body, RadioHostFinder::typePtr);
                break;
        }
    } catch (const RadioException&) {
    }
    return 0;
}
