#include "platform/gui/http_fetch.h"

#include "platform/gui/window_table_qt.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

BOOL AfxFetchHttpsLines(const char* address, const HTTP_FETCH_LIMITS& limits, CStringArray& lines)
{
    lines.RemoveAll();
    if (address == nullptr)
        return FALSE;
    const QUrl url(QString::fromUtf8(address), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare("https", Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        return FALSE;

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(3);
    request.setTransferTimeout(limits.nConnectMs + limits.nReceiveMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("Stirpex"));
    QNetworkReply* reply = manager.get(request);

    QEventLoop loop;
    QByteArray body;
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&]() {
        body += reply->readAll();
        if (body.size() > limits.nMaxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline.start(limits.nConnectMs + limits.nReceiveMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    const bool ok = !tooLarge && reply->error() == QNetworkReply::NoError &&
                    reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() / 100 == 2;
    if (ok)
        body += reply->readAll();
    reply->deleteLater();
    if (!ok || body.size() > limits.nMaxBytes)
        return FALSE;

    // The answer is UTF-8 when it reads as UTF-8, else Windows-1252 already.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(body);
    const bool isUtf8 = !utf8.hasError();
    const QList<QByteArray> rawLines = body.split('\n');
    for (QByteArray raw : rawLines) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        lines.Add(isUtf8 ? AfxFromQString(QString::fromUtf8(raw))
                         : CString(raw.constData(), static_cast<int>(raw.size())));
    }
    (void)text;
    return TRUE;
}
