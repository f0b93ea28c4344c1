/*
 * Catches a modal message box by polling from timers, which keep firing inside the box's own event
 * loop while the code that opened it waits. catch_next_box starts the polling and returns at once;
 * expect_caught compares the record afterwards.
 */
#include "tests/support/real_box.hpp"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace test_support {
namespace {

// Each try is a new single shot that holds references, so `caught` and `geometry` must outlive the
// polling, even when no box opens.
void catch_box(caught_box& caught, QRect* geometry, int tries) {
    QTimer::singleShot(10, [&caught, geometry, tries] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            if (tries > 0) {
                catch_box(caught, geometry, tries - 1);
            }
            return;
        }
        caught.seen = true;
        caught.title = box->windowTitle();
        caught.text = box->text();
        caught.format = box->textFormat();
        caught.parent = box->parentWidget();
        caught.icon = box->icon();
        if (geometry != nullptr) {
            *geometry = box->frameGeometry();
        }
        // Ends the box's event loop; everything is copied before this, as its owner may then
        // destroy it.
        box->done(0);
    });
}

} // namespace

void catch_next_box(caught_box& caught, QRect* geometry) {
    // 500 retries 10 ms apart make about five seconds.
    catch_box(caught, geometry, 500);
}

void expect_caught(const caught_box& caught, const caught_box& expected) {
    QVERIFY(caught.seen);
    QCOMPARE(caught.title, expected.title);
    QCOMPARE(caught.text, expected.text);
    QCOMPARE(caught.icon, expected.icon);
    const bool plain = caught.format == Qt::PlainText;
    const bool over_window = caught.parent == expected.parent;
    QVERIFY2(plain && over_window, qPrintable(QStringLiteral("%1; %2").arg(
                                       plain ? "plain text" : "text format guessed from the text",
                                       over_window ? "over its window" : "not over its window")));
}

QString marked_file_name(const QString& suffix) {
#ifdef _WIN32
    return QStringLiteral("&lt;b&gt;5") + suffix;
#else
    return QStringLiteral("<b>5") + suffix;
#endif
}

} // namespace test_support
