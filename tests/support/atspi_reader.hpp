// What a screen reader gets from this test's own window through AT-SPI, read by
// atspi_reader.py while the test's event loop runs, since the window answers the reader's
// questions from it. Needs the X11 platform with Qt's accessibility bridge on the AT-SPI bus:
// the tests run so by with_atspi.sh.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTest>

namespace test_support {

// Whether this run has the AT-SPI bus; the reason to skip when not.
inline const char* atspi_missing() {
#ifdef _WIN32
    return "AT-SPI is a Linux desktop's: not under Windows";
#else
    if (QGuiApplication::platformName() != QStringLiteral("xcb") ||
        !qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")) {
        return "needs X11 and the AT-SPI bus: the runs named *_atspi have them";
    }
    return nullptr;
#endif
}

inline QStringList reader_command(const char* mode) {
    return {QStringLiteral(ATSPI_READER), QString::fromLatin1(mode),
            QString::number(QCoreApplication::applicationPid())};
}

inline QList<QJsonObject> json_lines(const QByteArray& output) {
    QList<QJsonObject> objects;
    for (const QByteArray& line : output.split('\n')) {
        const QJsonDocument document = QJsonDocument::fromJson(line);
        if (document.isObject()) {
            objects.append(document.object());
        }
    }
    return objects;
}

// The window's tree as the reader walked it, one object a node, depth first; empty when the
// reader found no window of this program within `timeout_ms` (a loaded machine can take many
// seconds to start the reader and walk the tree over D-Bus).
inline QList<QJsonObject> atspi_tree(int timeout_ms = 30000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeout_ms) {
        QProcess reader;
        reader.start(QStringLiteral("/usr/bin/python3"), reader_command("tree"));
        if (!reader.waitForStarted()) {
            return {};
        }
        (void)QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, timeout_ms);
        const QList<QJsonObject> nodes = json_lines(reader.readAllStandardOutput());
        if (!nodes.isEmpty() && !nodes.first().contains(QStringLiteral("error"))) {
            return nodes;
        }
        QTest::qWait(200); // the bridge registers the program a moment after it starts
    }
    return {};
}

// The objects that take the focus, as the reader hears of them from start() on.
class atspi_focus_events {
  public:
    bool start() {
        reader_.start(QStringLiteral("/usr/bin/python3"), reader_command("events"));
        return reader_.waitForStarted() &&
               QTest::qWaitFor([&] { return output_.contains("ready\n") || !read(); }, 10000) &&
               output_.contains("ready\n");
    }
    // Waits, running the event loop, for an object of `role` named `name` to take the focus
    // after the events already seen; true when it did.
    bool wait_for(const QString& role, const QString& name, int timeout_ms = 10000) {
        return QTest::qWaitFor(
            [&] {
                read();
                const QList<QJsonObject> events = json_lines(output_);
                for (qsizetype i = seen_; i < events.size(); ++i) {
                    if (events[i].value("role").toString() == role &&
                        events[i].value("name").toString() == name) {
                        seen_ = i + 1;
                        return true;
                    }
                }
                return false;
            },
            timeout_ms);
    }
    QString heard() {
        read();
        return QString::fromUtf8(output_);
    }
    ~atspi_focus_events() {
        if (reader_.state() != QProcess::NotRunning) {
            reader_.closeWriteChannel();
            if (!reader_.waitForFinished(3000)) {
                reader_.kill();
                reader_.waitForFinished();
            }
        }
    }

  private:
    // False once the reader has ended.
    bool read() {
        output_ += reader_.readAllStandardOutput();
        return reader_.state() != QProcess::NotRunning;
    }
    QProcess reader_;
    QByteArray output_;
    qsizetype seen_ = 0;
};

} // namespace test_support
