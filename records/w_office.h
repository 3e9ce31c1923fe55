#pragma once
// The related-documents viewer: the list of wjb, and the text of the
// document of the current row read from the program folder.
#include "platform/dataviews.h"
#include "platform/windows.h"

class QLabel;
class QPlainTextEdit;

namespace records {

class w_office : public pf::Window {
    Q_OBJECT
public:
    w_office();
    void onOpen() override;

    // The most bytes the one read of a document takes.
    static constexpr int kReadBytes = 1 << 20;

private:
    void showDocument();

    pf::GridView* dw_1 = nullptr;
    QPlainTextEdit* mle_1 = nullptr;
    QLabel* st_1 = nullptr;
    QLabel* st_2 = nullptr;
};

// The local path of a document named relative to the program folder, or an
// empty text when the name would lead out of it (an absolute path, "..", a
// link that points elsewhere).
QString documentPath(const QString& programFolder, const QString& name);

} // namespace records
