/*
 * Two constant lists of ten lines each, one Japanese and one English, for code that needs text
 * whose exact characters are known beforehand. Being inline, each list is a single object in the
 * program however many sources include the header.
 */
#pragma once

#include <QStringList>

// Interface text as screens show it, with its known ground truth: buttons, menus, dialog messages
// and a log excerpt.
inline const QStringList JapaneseInterfaceLines {
    QStringLiteral("ファイル(F)  編集(E)  表示(V)  ツール(T)  ヘルプ(H)"),
    QStringLiteral("名前を付けて保存"),
    QStringLiteral("変更内容を保存しますか？"),
    QStringLiteral("はい  いいえ  キャンセル"),
    QStringLiteral("ファイルが見つかりません。パスを確認してください。"),
    QStringLiteral("設定を適用するには再起動が必要です。"),
    QStringLiteral("ネットワークに接続できませんでした。"),
    QStringLiteral("印刷プレビュー"),
    QStringLiteral("元に戻す  やり直し  切り取り  コピー  貼り付け"),
    QStringLiteral("更新プログラムをダウンロードしています"),
};

// Besides words, these lines hold dates, times, a port, a percentage and a bracketed code, so
// digits and punctuation are covered too.
inline const QStringList EnglishInterfaceLines {
    QStringLiteral("File  Edit  View  Tools  Help"),
    QStringLiteral("Save As..."),
    QStringLiteral("Do you want to save changes to Untitled?"),
    QStringLiteral("Yes  No  Cancel"),
    QStringLiteral("The file could not be found. Check the path."),
    QStringLiteral("2026-12-18 04:12:33 INFO Server started on port 8080"),
    QStringLiteral("2026-12-18 04:12:35 WARN Disk usage at 91%"),
    QStringLiteral("2026-12-18 04:12:36 ERROR Connection refused (code 111)"),
    QStringLiteral("Undo  Redo  Cut  Copy  Paste"),
    QStringLiteral("Downloading updates: 42 of 57 files"),
};
