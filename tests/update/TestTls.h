#pragma once

#include <QSslCertificate>
#include <QSslKey>

// A self-signed certificate for 127.0.0.1, made afresh for a test run.
struct TestTls {
    QSslCertificate certificate;
    QSslKey key;

    static TestTls make();
};
