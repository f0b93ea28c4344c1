// The frame every window of the suite shares: the top-level window and the site link at its
// foot, which opens the maker's web site.
#pragma once

#include <QString>
#include <QUrl>

class QLabel;
class QWidget;

namespace suite {

// The maker's web address as a bare host name, fixed at build time.
QString site_address();

// https:// + site_address, no path.
QUrl site_url();

// A new top-level window with its title, in a light palette whatever the desktop's, presented
// to assistive technology as a frame; the caller owns it.
QWidget* make_root(const QString& title);

// The site link: site_address in blue Arial 14 underlined, a pointing-hand cursor, and a
// press of the left mouse button calls open_link, as do Enter and Space when it has the focus.
// It takes the focus by Tab and presents itself as a link. Parent is `root`; `name` is the
// widget's name by role in its window (`link_label` in the sheet forms, `footer` in
// pointshift). The caller places it and puts it into the Tab order.
QLabel* make_site_link(QWidget* root, const QString& name);

// Opens site_url in the user's browser. Reports nothing, whatever happens.
void open_link();

} // namespace suite
