// The stage editor's own texts, in Japanese and English. What the editor shares with the game
// (the Start button, the Help menu, the file filter) it takes from the game's texts.
//
// Each entry is X(name, Japanese, English); "&" marks a menu's access key, "%1", "%2", ... are
// filled in where the text is shown (FillText). The list makes the texts and kEditorTexts.
#pragma once

#include "game/TextCatalogue.h"

// clang-format off
#define VANTREL2_EDITOR_TEXTS(X)                                                                 \
    X(kEditorName, "ミルトカ２ステージエディタ", "Miltoka2 Stage Editor")                         \
    X(kUntitled, "無題", "Untitled")                                                             \
    X(kOpen, "開く", "Open")                                                                     \
    X(kClose, "閉じる", "Close")                                                                 \
    X(kCancel, "キャンセル", "Cancel")                                                           \
    X(kChoose, "選ぶ", "Choose")                                                                 \
    /* The menus. */                                                                             \
    X(kFileMenu, "ファイル(&F)", "&File")                                                        \
    X(kNewItem, "新規(&N)", "&New")                                                              \
    X(kOpenItem, "開く(&O)…", "&Open…")                                                          \
    X(kRecentMenu, "最近使ったファイル(&R)", "&Recent Files")                                    \
    X(kSaveItem, "保存(&S)", "&Save")                                                            \
    X(kSaveAsItem, "名前を付けて保存(&A)…", "Save &As…")                                         \
    X(kQuitItem, "終了(&X)", "E&xit")                                                            \
    X(kEditMenu, "編集(&E)", "&Edit")                                                            \
    X(kUndoItem, "元に戻す(&U)", "&Undo")                                                        \
    X(kRedoItem, "やり直し(&R)", "&Redo")                                                        \
    X(kRecordUpItem, "ステージを上へ(&P)", "Move Stage U&p")                                     \
    X(kRecordDownItem, "ステージを下へ(&D)", "Move Stage &Down")                                 \
    X(kPlayMenu, "遊ぶ(&P)", "&Play")                                                            \
    X(kTestPlayItem, "試しに遊ぶ(&T)", "&Test Play")                                             \
    X(kSolutionItem, "解を見る(&V)", "&View Solution")                                           \
    X(kEditItem, "編集に戻る(&E)", "Back to &Editing")                                           \
    X(kToolsMenu, "ツール(&T)", "&Tools")                                                        \
    X(kGenerateItem, "自動生成(&G)…", "&Generate…")                                              \
    X(kGenerateTip, "クリアできることを確かめたステージを作り、新しいステージとして開きます",    \
      "Makes a stage proved clearable and opens it as a new stage")                              \
    X(kShareItem, "共有リンク(&L)…", "Share &Link…")                                             \
    X(kShareTip, "盤のステージを、ブラウザーで遊べるリンクにします",                             \
      "Makes the stage on the board a link to play in a browser")                                \
    X(kEditorHelpItem, "エディタの使い方(&H)", "&How to Use the Editor")                         \
    /* The main window. */                                                                       \
    X(kBoardName, "盤", "Board")                                                                 \
    X(kProblemsName, "問題", "Problems")                                                         \
    X(kStagesTitle, "ステージ", "Stages")                                                        \
    X(kStageListName, "ステージの一覧", "List of stages")                                        \
    X(kUpButton, "▲ 上へ", "▲ Up")                                                               \
    X(kDownButton, "▼ 下へ", "▼ Down")                                                           \
    X(kAfterClearBox, "クリアしたあと", "After the clear")                                       \
    X(kMessageRadio, "メッセージを出す", "Show a message")                                       \
    X(kChainRadio, "次のステージへ続ける", "Go on to the next stage")                            \
    X(kMessageName, "メッセージ", "Message")                                                     \
    X(kMessagePlaceholder, "クリアしたときに出すメッセージ", "The message shown at the clear")   \
    /* %1 the chain's prefix, %2 kChainRadio. */                                                 \
    X(kChainInMessage,                                                                           \
      "「%1」で始まるメッセージは次のステージの指定になります。「%2」を選んでください",          \
      "A message that starts with \"%1\" names the next stage: choose \"%2\" instead")          \
    X(kChainName, "次のステージのファイル", "Next stage's file")                                 \
    X(kChainPlaceholder, "次のステージのファイル (.mt2)", "Next stage's file (.mt2)")            \
    X(kChooseMore, "選ぶ…", "Choose…")                                                           \
    X(kOpenChainTip, "次のステージのファイルをエディタで開きます",                               \
      "Opens the next stage's file in the editor")                                               \
    X(kLabelBox, "ラベル (ゲームは読みません)", "Label (not read by the game)")                  \
    X(kLabelName, "ラベル", "Label")                                                             \
    X(kAnalysisBox, "解析", "Analysis")                                                          \
    X(kSolutionButton, "解を見る", "View Solution")                                              \
    X(kTestPlayButton, "試しに遊ぶ", "Test Play")                                                \
    /* %1 the game's Start button. */                                                            \
    X(kStartTip, "ゲームの「%1」と同じです: 駒は元に戻り、減った歩数はそのままです",             \
      "As the game's \"%1\": the pieces go back, the steps used stay used")                      \
    X(kReloadButton, "読み直す", "Reload")                                                       \
    X(kReloadTip, "ファイルを開き直したときのように、歩数も元に戻します",                        \
      "Gives the steps back too, as opening the file again does")                                \
    X(kBackButton, "◀ 戻る", "◀ Back")                                                           \
    X(kForwardButton, "進む ▶", "Forward ▶")                                                     \
    X(kPlayButton, "再生", "Play")                                                               \
    X(kPauseButton, "一時停止", "Pause")                                                         \
    X(kLeaveButton, "編集に戻る", "Back to Editing")                                             \
    X(kGeneratedNote, "自動生成したステージです: シード %1、最短 %2 手 (%3)",                    \
      "A generated stage: seed %1, shortest solution %2 moves (%3)")                             \
    X(kNoShareLink, "共有リンクを作れません。\n%1", "The share link cannot be made.\n%1")        \
    X(kShareUserAbout, "「%1」のステージのリンクです。", "The link of the stage in \"%1\".")      \
    X(kShareRecordAbout,                                                                         \
      "シリーズのステージ %1「%2」を、クリアしたときのメッセージがない"                          \
      "ユーザーステージにしたリンクです。",                                                      \
      "The link of stage %1 \"%2\" of the series, made a user stage without a message at its "  \
      "clear.")                                                                                  \
    X(kShareUnreadable,                                                                          \
      "盤か歩数に問題があります。このままでは、リンクを開いてもゲームが"                         \
      "ステージを読みません。",                                                                  \
      "The board or the steps have a problem: as they are, the game opened from the link "      \
      "will not load the stage.")                                                                \
    X(kShareChainLeft,                                                                           \
      "クリアすると「%1」に続きますが、そのファイルはリンクに入りません。",                      \
      "The clear goes on to \"%1\", but that file is not in the link.")                          \
    X(kCannotOpen, "「%1」を開けません。\n%2", "\"%1\" cannot be opened.\n%2")                   \
    X(kNoSuchStage, "「%1」にはステージ %2 がありません (%3 ステージです)。",                    \
      "\"%1\" has no stage %2 (it has %3 stages).")                                              \
    X(kCannotSave, "「%1」に保存できません。\n%2", "\"%1\" cannot be saved.\n%2")                \
    X(kCharRefused, "「%1」は入力できません: %2", "\"%1\" cannot be typed: %2")                  \
    X(kTextRefused, "入力できません: %1", "Cannot be typed: %1")                                 \
    /* %1 the row, %2 the column, %3 the cell's kind, %4 the kind painted, %5 its key. */       \
    X(kCursorLine, "行 %1, 列 %2: %3    描く: %4 (%5)", "Row %1, column %2: %3    Paint: %4 (%5)") \
    X(kChainNone, "クリアするとメッセージが出て、シリーズに戻ります。",                          \
      "The clear shows the message, then the series goes on.")                                   \
    /* %1 kChooseMore. */                                                                        \
    X(kChainEmpty, "次のステージのファイルの名前を入力するか、「%1」で選んでください。",         \
      "Type the name of the next stage's file, or pick it with \"%1\".")                        \
    X(kChainReads, "ゲームは「%1」を読みます。", "The game reads \"%1\".")                       \
    X(kChainMissing, "✗ このファイルはまだありません。", "✗ This file does not exist yet.")     \
    X(kChainFine, "✓ ファイルがあり、問題はありません。", "✓ The file is there, without problems.") \
    X(kChainFaulty, "⚠ ファイルに問題が %1 件あります: %2", "⚠ The file has problems (%1): %2") \
    X(kCheckFine, "チェック: 問題はありません。ゲームでそのまま遊べます。",                      \
      "Check: no problems. The game plays it as it is.")                                         \
    X(kCheckErrors, "チェック: 問題が %1 件あります。このままではゲームが読みません。",          \
      "Check: %1 problems. As it is, the game does not load it.")                                \
    X(kCheckAlsoWarnings, " (警告 %1 件)", " (%1 warnings)")                                     \
    X(kCheckWarnings, "チェック: 警告が %1 件あります。ゲームは読みますが、クリアできません。",  \
      "Check: %1 warnings. The game loads it, but it cannot be cleared.")                        \
    X(kRecordFaulty, "問題あり", "Has problems")                                                 \
    X(kRecordPar, "最短 %1", "Shortest: %1")                                                     \
    X(kVerdictFaulty, "盤か歩数に問題があります。直すと、クリアできるかどうかを調べます。",      \
      "The board or the steps have a problem. Once mended, the stage is searched for a clear.")  \
    X(kVerdictPending, "クリアできるかどうか調べています…", "Searching for a clear…")            \
    X(kFirstMovesPending, "最初の一手を調べています…", "Searching the first moves…")             \
    X(kTestPlaying,                                                                              \
      "試しに遊んでいます。ゲームと同じように、駒を左クリックして"                               \
      "から矢印を左クリックします。H でヒント、D で盤面を台無しにする"                           \
      "矢印に印 (もう一度 D で消す)。",                                                          \
      "Test play. As in the game, left-click a piece, then an arrow. H gives a hint; D marks "  \
      "the arrows that ruin the board (D again takes the marks away).")                          \
    X(kTestCleared, "試しに遊んでいます: クリアしました。", "Test play: cleared.")               \
    X(kSolutionSteps, "解: %1 / %2 手", "Solution: %1 / %2 moves")                               \
    X(kSolutionMoving, " — %1 手目: %2", " — move %1: %2")                                       \
    X(kSolutionNext, " — 次は %1", " — next: %1")                                                \
    X(kSolutionClear, " — クリア", " — cleared")                                                 \
    /* The analysis. */                                                                          \
    X(kUpWord, "上", "up")                                                                       \
    X(kLeftWord, "左", "left")                                                                   \
    X(kDownWord, "下", "down")                                                                   \
    X(kRightWord, "右", "right")                                                                 \
    /* %1 the piece, %2 its row, %3 its column, %4 the direction's word. */                     \
    X(kMoveWords, "%1 (行 %2, 列 %3) を%4へ", "%1 (row %2, column %3) %4")                      \
    X(kVerdictSolved, "最短 %1 手でクリアできます", "Can be cleared in %1 moves at the fewest")  \
    X(kVerdictUnsolvable, "クリアできません (すべての手順を調べて確かめました)",                 \
      "Cannot be cleared (proved by searching every sequence of moves)")                         \
    X(kVerdictTooLarge,                                                                          \
      "大きすぎて調べきれません (%1 局面を調べ、%2 手以内にはクリアする手順がありません)",      \
      "Too large to search through (%1 positions searched; no clear in %2 moves or fewer)")      \
    X(kNoFirstMoves, "動かせる手がありません", "No move can be made")                            \
    X(kFirstMoves, "最初の一手 %1 通りのうち、%2 通りでクリアできなくなります",                  \
      "Of %1 first moves, %2 leave the stage impossible to clear")                               \
    X(kFirstMovesUnknown, " (%1 通りは調べきれません)", " (%1 too large to search through)")     \
    X(kShortMoves, "%1 手", "%1 moves")                                                          \
    X(kShortUnsolvable, "解なし", "no solution")                                                 \
    X(kShortUnknown, "不明", "unknown")                                                          \
    /* The dialogs. */                                                                           \
    X(kSeriesFiles, "シリーズのステージファイル (*.stg)|*.stg|", "Series stage files (*.stg)|*.stg|") \
    X(kStageFiles, "ステージファイル (*.mt2 *.stg)|*.mt2 *.stg|",                                \
      "Stage files (*.mt2 *.stg)|*.mt2 *.stg|")                                                  \
    X(kAskToSave, "「%1」は変更されています。保存しますか？", "\"%1\" has changed. Save it?")     \
    X(kSaveButton, "保存する", "Save")                                                           \
    X(kDiscardButton, "保存しない", "Don't Save")                                                \
    X(kSaveAsTitle, "名前を付けて保存", "Save As")                                               \
    X(kNextStageTitle, "次のステージのファイルを選ぶ", "Choose the Next Stage's File")           \
    /* The generate dialog. */                                                                   \
    X(kGenerateTitle, "自動生成 - %1", "Generate - %1")                                          \
    X(kGenerateIntro,                                                                            \
      "ソルバーがクリアできることを確かめたステージを作り、新しいステージとして開きます。",      \
      "Makes a stage that the solver has proved clearable, and opens it as a new stage.")        \
    X(kShortestLabel, "最短の手数:", "Shortest solution:")                                       \
    X(kRangeMark, "〜", "to")                                                                    \
    X(kMovesUnit, "手", "moves")                                                                 \
    X(kShortestLow, "最短の手数の下限", "Fewest moves of the shortest solution")                 \
    X(kShortestHigh, "最短の手数の上限", "Most moves of the shortest solution")                  \
    X(kKindsBox, "使うもの (どれも選ばなければ、ステージごとにおまかせ)",                        \
      "Made of (none chosen: a mix for each stage)")                                             \
    X(kTwoKinds, "%1・%2", "%1, %2")                                                             \
    X(kSeedLabel, "シード:", "Seed:")                                                            \
    X(kSeedName, "シード", "Seed")                                                               \
    X(kSeedTip, "同じシードと同じえらび方なら、vantrel2-stage generate と同じステージになります", \
      "The same seed and the same choices make the same stage as vantrel2-stage generate")      \
    X(kAnySeed, "おまかせ", "Any")                                                               \
    X(kAnySeedTip, "作るたびに新しいシードを選びます", "A new seed for every stage made")        \
    X(kMakeButton, "作る", "Make")                                                               \
    X(kStopTip, "作るのをやめます", "Stops making the stage")                                    \
    X(kOpenMadeTip, "作ったステージを新しいステージとして開きます",                             \
      "Opens the stage made as a new stage")                                                     \
    X(kSeedRange, "シードには 0 から %1 までの整数を入れてください。",                           \
      "The seed is a whole number from 0 to %1.")                                                \
    X(kCannotChoose, "このえらび方では作れません: %1", "No stage can be made so: %1")            \
    X(kStopped, "やめました。", "Stopped.")                                                      \
    X(kMaking, "作っています… %1 秒 (シード %2)", "Making… %1 s (seed %2)")                      \
    X(kNotMade, "作れませんでした: %1", "No stage was made: %1")                                 \
    /* %1 the seed, %2 the moves, %3 the Open button. */                                        \
    X(kMadeWaiting,                                                                              \
      "できました (シード %1、最短 %2 手)。ほかのダイアログを閉じてから「%3」を押してください。", \
      "Made (seed %1, shortest %2 moves). Close the other dialog, then press \"%3\".")          \
    X(kMadeOffered, "できました (シード %1、最短 %2 手)。「%3」で新しいステージとして開けます。", \
      "Made (seed %1, shortest %2 moves). \"%3\" opens it as a new stage.")                      \
    /* The share link dialog. */                                                                 \
    X(kShareTitle, "共有リンク - %1", "Share Link - %1")                                         \
    X(kShareName, "共有リンク", "Share link")                                                    \
    X(kCopyButton, "コピー", "Copy")                                                             \
    X(kCopied, "コピーしました。", "Copied.")                                                    \
    X(kFromVariable, "環境変数 %1", "the environment variable %1")                               \
    X(kFromSetting, "設定 %1 (%2)", "the setting %1 (%2)")                                       \
    X(kBadAddress,                                                                               \
      "%1 のページのアドレス「%2」は、http:// か https:// で始まるアドレスではありません。",      \
      "The page's address \"%2\" in %1 does not start with http:// or https://.")                \
    X(kShareExplained,                                                                           \
      "ステージはリンクの「#」のあとに入っています。「#」から先はブラウザーが"                   \
      "サーバーに送らないので、ステージがサーバーに渡ることはありません。"                       \
      "リンクを開くと %1 のページでユーザーステージとして遊べます。"                             \
      "そのアドレスでページが公開されている必要があります (このコンピューター"                   \
      "なら web/build のあと web/serve)。",                                                      \
      "The stage is in the link, after its \"#\". A browser does not send what follows \"#\" "  \
      "to the server, so the stage never reaches the server. The link opens the page at %1, "   \
      "where the stage is played as a user stage. The page must be published at that address " \
      "(on this computer: web/build, then web/serve).")                                          \
    /* The palette and the limits. */                                                            \
    X(kPaletteTitle, "パレット", "Palette")                                                      \
    X(kOverlayTip, " (上に重ねる)", " (lies over a tile)")                                       \
    X(kKeyTip, " — キー %1", " — key %1")                                                        \
    X(kUnreadableLimit, "？", "?")
// clang-format on

namespace vantrel2::editor_text {

VANTREL2_EDITOR_TEXTS(VANTREL2_TEXT_DEFINE)
inline constexpr NamedText kEditorTexts[] = {VANTREL2_EDITOR_TEXTS(VANTREL2_TEXT_NAMED)};

}  // namespace vantrel2::editor_text
