// A child for tst_savefaults: saves the two versions of a large month file over one another until it is
// killed. "saving" on stdout tells the parent that the first save has begun.
#include "records/SaveVersions.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int records = std::atoi(argv[2]);
    mera::RecordStore a;
    mera::RecordStore b;
    mera::test::fillVersion(a, records, 'A');
    mera::test::fillVersion(b, records, 'B');
    std::puts("saving");
    std::fflush(stdout);
    for (int i = 0;; ++i) {
        if (mera::SaveRecords(i % 2 ? b : a, path) != mera::SaveResult::Saved)
            return 1;
    }
}
