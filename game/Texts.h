// The game's own texts, exactly as the player sees them.
#pragma once

namespace vantrel2::text {

inline constexpr const char* kMainCaption = "ミルトカver2.00";

// The menu bar; "&" marks the access key, and Ctrl with the same letter is the shortcut of the
// Game menu's items.
inline constexpr const char* kGameMenu = "ゲーム(&G)";
inline constexpr const char* kStartItem = "スタート(&S)";  // Ctrl+G
inline constexpr const char* kQuitItem = "ヤメル(&E)";     // Ctrl+E
inline constexpr char kStartKey = 'G', kQuitKey = 'E', kLoadKey = 'S';
inline constexpr const char* kOptionMenu = "オプション(&O)";
inline constexpr const char* kOptionItems[3] = {"ブロックのスピード", "ステージ変更",
                                                "背景BMPヲ設定する"};
inline constexpr const char* kHelpMenu = "ヘルプ(&H)";  // the title itself is the command
inline constexpr const char* kStartButton = "スタート";
inline constexpr const char* kTimes = "×";  // between a piece and its limit
inline constexpr const char* kModeSeries = "STAGE";
inline constexpr const char* kModeUser = "User Stage";
inline constexpr const char* kLoadCommand = "ステージファイルを読む(&L)";
inline constexpr const char* kReturnCommand = "ステージを戻す(&L)";
inline constexpr const char* kPlateLimit = "∞";
inline constexpr const char* kStageClear = "Stage Clear!!";
inline constexpr const char* kCongratulations = "CONGRATULATIONS!";
inline constexpr const char* kClearMessage = "ステージくりあ！！";
inline constexpr const char* kClearTitle = "オメデトォ";
inline constexpr const char* kEndingMessage =
    "おめでとー。難しかった？？ゲームプレイアリガトウゴザイマス。";
inline constexpr const char* kChainPrefix = "CONNECT:";
// A chain whose prefix names no file.
inline constexpr const char* kChainWithoutName = "CONNECT: の後に次のファイルの名前がありません";
inline constexpr const char* kStageFile = "Vantrel2.stg";
inline constexpr const char* kHelpFile = "vantrel2.hlp";
inline constexpr const char* kHelpCaption = "ミルトカver2.00 ヘルプ";
inline constexpr const char* kStageFilter =
    "ミルトカ２ステージエディタ(*.mt2)|*.mt2|そのた(*.*)|*.*|";
// The last entry of the background dialog's filter list, after the pictures (PictureFilter).
inline constexpr const char* kAllFilesFilter = "すべてのファイル (*.*)|*.*|";
// Why a background picture is refused (after the reason of a file that cannot be read: the
// safe reader's kMissingFile and kNotRegularFile). %1, %2, ... are filled in by the front end.
inline constexpr const char* kPictureUnreadable = "絵として読めません (%1)";  // the decoder's words
// %1 the picture's format, %2 the formats taken (PictureFormatList).
inline constexpr const char* kPictureFormatRefused = "%1 の絵は使えません。使えるのは %2 の絵です";
// %1 x %2 the picture's size, %3 kMaxPictureSide, %4 the front end's memory limit in MB.
inline constexpr const char* kPictureTooLarge =
    "絵が大きすぎます (%1 x %2)。使えるのは一辺 %3 ピクセル、%4 MB までの絵です";
// %1 kMostJpegScans.
inline constexpr const char* kPictureTooManyScans =
    "スキャンが %1 回を超えるプログレッシブ JPEG は、読むのに時間がかかりすぎるので使えません";
inline constexpr const char* kForm2Caption = "Form2";  // never seen: each opening sets one
inline constexpr const char* kSpeedCaption = "ブロックのスピード変更";
inline constexpr const char* kStageCaption = "ステージヘンコウ";
inline constexpr const char* kStageValuePrefix = "ステージ　";  // ends with an ideographic space
inline constexpr const char* kSpeedTitle = "ブロックスピードの変更";
inline constexpr const char* kStageTitle = "ステージ変更";
inline constexpr const char* kApplyButton = "変える";
inline constexpr const char* kCancelButton = "ヤメル";
inline constexpr const char* kOkButton = "OK";  // the message box's only button
// The play aid's advice when the pieces' position can no longer be cleared: press スタート, or,
// when that cannot clear either, load the stage again, which alone gives back its limits.
inline constexpr const char* kRestartHint = "スタートからやり直す";
inline constexpr const char* kReloadHint =
    "スタートからでもクリアできません。ステージを読み込み直してください（シリーズのステージは"
    "オプション → ステージ変更 で同じステージを選んで「変える」、ユーザーステージは"
    "ゲーム → ステージを戻す の後 ゲーム → ステージファイルを読む で同じファイルを開く）";
// The hint's note: how many moves the clear is away ("%1" is the number), or that the hint is
// not known, still being worked out or past what the analysis could search on this stage.
inline constexpr const char* kHintMoves = "あと %1 手";
inline constexpr const char* kHintPending = "ヒントはまだわかりません（調べています）";
inline constexpr const char* kHintUnknown =
    "このステージのヒントはわかりません（大きすぎて調べきれません）";
// The editor's test play: the moves made, the par, and the clear ("%1" the moves made, "%2"
// the par).
inline constexpr const char* kMovesMade = "手数 %1";
inline constexpr const char* kParMoves = "最短 %1 手";
inline constexpr const char* kParNoClear = "最短: クリアできません";
inline constexpr const char* kParPending = "最短: 調べています";
inline constexpr const char* kParUnknown = "最短: わかりません";
inline constexpr const char* kTestClear = "%1 手でクリア (最短 %2 手)";
// The browser page's tools beside the game's window: the hint, the warning of ruinous moves (a
// toggle), and the record of a stage cleared ("%1" the moves made, "%2" the par).
inline constexpr const char* kHintButton = "ヒント";
inline constexpr const char* kWarningToggle = "危ない手を示す";
inline constexpr const char* kClearRecord = "%1 手 (最短 %2 手)";
inline constexpr const char* kCutMark = "…";  // where a message box leaves text out
// The file dialog's kinds of entry: a folder, a file without an extension, and after an
// extension in capitals, a file of that kind ("MT2 ファイル").
inline constexpr const char* kFolderKind = "フォルダー";
inline constexpr const char* kFileKind = "ファイル";
inline constexpr const char* kEndingCaption = "Thank you for playing Miltoka2 !!";
inline constexpr const char* kCreditLine = "Vantrel2 Team";

// The sample stage the map holders carry before the first load.
inline constexpr const char* kSampleTileMap =
    "6000000000009999999090090000990900909909909009095009090090909090900909000909009099099090090"
    "990000900909999999000000000005";
inline constexpr const char* kSampleOverlayMap =
    "0000100020000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000000000000000000000000100000";

}  // namespace vantrel2::text
