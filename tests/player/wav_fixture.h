/*
 * Builds the whole WAV in memory, samples first so that the header can state their size, then
 * writes it at once and returns false if the file can't be opened or takes fewer bytes.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <cmath>

// Writes a short mono 16-bit sine WAV file; enough for the engine to play to its end.
inline bool writeSineWav(const QString& path, double seconds, int sampleRate = 8000) {
    const int samples = int(seconds * sampleRate);
    QByteArray data;
    data.reserve(samples * 2);
    for (int i = 0; i < samples; ++i) {
        // The peak of 8000 stays well inside the 16-bit range.
        const auto v = qint16(std::sin(2 * M_PI * 440.0 * i / sampleRate) * 8000);
        char bytes[2];
        qToLittleEndian(v, bytes);
        data.append(bytes, 2);
    }
    auto le32 = [](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        return QByteArray(b, 4);
    };
    auto le16 = [](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        return QByteArray(b, 2);
    };
    QByteArray wav;
    // The RIFF size leaves out its own first 8 bytes: one second at 8000 Hz gives 16000 data bytes
    // and 16036 here.
    wav += "RIFF" + le32(36 + data.size()) + "WAVE";
    wav += "fmt " + le32(16) + le16(1) + le16(1) + le32(sampleRate) + le32(sampleRate * 2) + le16(2) + le16(16);
    wav += "data" + le32(data.size()) + data;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    return file.write(wav) == wav.size();
}
