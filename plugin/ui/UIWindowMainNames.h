/*
 * Gives readable constants to the identifiers that the skin file uses for its controls.
 * UIWindowMain uses them in two ways: as keys to find and cache controls when the window is made,
 * and as values to compare with an event's sender. Each string must match the skin exactly,
 * because a control that is not found is simply absent from the cache and the code that uses it
 * skips it or does nothing.
 */
#pragma once
// The names of the main trading window's controls in its skin file.
namespace plugin::ui::names {

inline constexpr const char* kRoot = "DEF_401A0E1FA10BCEB79222E307671A9CDA";
inline constexpr const char* kSpare1 = "DEF_09E3323ED616CEBEA8722B5BE384A40B";
// OnClick returns at once for this one, which keeps its clicks from falling through to Step.
inline constexpr const char* kInertButton = "DEF_09F3B3DAF6B6A49EA676F55ED27C8489";
inline constexpr const char* kSpare2 = "DEF_AC2B8507FA7249BC471CB3D7EFE9233A";
// Each entry's tag is the race number; selecting an entry stores it in Business and requests the
// race's accounts.
inline constexpr const char* kRaces = "DEF_990102D1D7B1F677D93590D017115FCB";
// Fetches the race list and the quotes in one batch.
inline constexpr const char* kReloadRaces = "DEF_60B5161B5E12354DCE967A9D8B9EA106";
inline constexpr const char* kAccounts = "DEF_C73905BAD5B83A019AED6802F6487656";
// Clears the panel and requests symbols, just as choosing an account does.
inline constexpr const char* kEnterRace = "DEF_903B4425A2093B213CD0194671E1BEEE";
// Entries show the showcode and carry mtName as user data, which is what ShowSymbol receives.
inline constexpr const char* kSymbols = "DEF_10BAD5F5F8F43E362304D813C27C45DF";
// Holds one row of six cells, set to "0.0" on reset.
inline constexpr const char* kAccountSummary = "DEF_EBBDBC5FA215824CA089A055DCE9D150";
inline constexpr const char* kPositions = "DEF_29A5CB8573F4C49177E8A847A36671E7";
inline constexpr const char* kOrders = "DEF_4BF3A79F0F20B13C52EF525345C60122";
inline constexpr const char* kTrades = "DEF_88216CB18BF654EEA62E760772BB5F53";
inline constexpr const char* kLow = "DEF_44955B62E7884F7950DB627A678D5237";
inline constexpr const char* kHigh = "DEF_4C3A140BF624A6583BC89C4EBE53DA31";
inline constexpr const char* kBid = "DEF_3AFBB231981DE89E3B956289AF54FF26";
inline constexpr const char* kAsk = "DEF_3C9361D2770E5056DF7F3A454DAD699B";
inline constexpr const char* kOrderPrice = "DEF_974850A6F94CEA43B57FE2CE140DEB27";
inline constexpr const char* kCurrencyName = "DEF_8DD2D664C0B63D072576D21A848BF655";
inline constexpr const char* kQuoteTime = "DEF_F88EBAE7E694CBF43821C1CD5BA2903E";
inline constexpr const char* kListHeader = "DEF_B765F1171429F0FAE10A87C868AA3C0E";
// The three header items stand for indexes 0, 1 and 2, in the same order as the pages of kLists.
// The tables in OnNotify and OnItemSelect both rely on that order and must change together.
inline constexpr const char* kPositionsHeaderItem = "DEF_EAF28B70A77E63AFC512377EF7E09B28";
inline constexpr const char* kOrdersHeaderItem = "DEF_4601EE248D6507AD668B5A6997ABA9C2";
inline constexpr const char* kTradesHeaderItem = "DEF_F558ADD0869F521EC0F0A30E28A88497";
// Its tabselect index decides which list is reloaded: 0 positions, 1 orders, 2 trades.
inline constexpr const char* kLists = "DEF_931856051DB78964CD8718D9404CA6A9";
inline constexpr const char* kTicket = "DEF_85007186591A4EC998461D70421C6623";
// Clicking this or one of the next two turns kTicket to page 0, 1 or 2.
inline constexpr const char* kTicketPage0 = "DEF_6DF8569E62DB9C208D12975E75857E64";
inline constexpr const char* kTicketPage1 = "DEF_BAF484BAF14A957E781E2153C409109E";
inline constexpr const char* kTicketPage2 = "DEF_604B3E68AD50F410DE491CFE3DD18DD6";
inline constexpr const char* kShowPositions = "DEF_F922CD235BB98330FB3D0158385356A0";
inline constexpr const char* kSpare3 = "DEF_DA26491C72D103A350D6E849E46944F7";
inline constexpr const char* kShowOrders = "DEF_A6694C9094DC8CD76F6816A530F45D0B";
inline constexpr const char* kSpare4 = "DEF_BB118EA6D79BF7C9336A99E72CAE26C1";
inline constexpr const char* kSpare5 = "DEF_F54D35C91E42CE72981A9ADEE016C489";
inline constexpr const char* kShowTrades = "DEF_BE4F63046BF72D6C71D8750C252C324D";
inline constexpr const char* kMoreTrades = "DEF_35EB6D6571CB3B0078CB312271B5B8CE";
// Empties the list without a request, so kMoreTrades then begins at page 1.
inline constexpr const char* kClearTrades = "DEF_3CA5E1C34E11E9F22619485B44516605";
// Only compared with a sender and not listed in kControlNames, so Ctl gives null for it.
inline constexpr const char* kMinimise = "DEF_FEE0258C8BCE67BCAA13E9F793CEB6CB";

// The right-click menus' items.
inline constexpr const char* kMenuModifyPosition = "DEF_7B444D09FDA0E03690DA93436760EEF2";
// Like the other menu items it is not cached at creation; it arrives as the sender of an itemclick
// and goes to OnMenuItem.
inline constexpr const char* kMenuClosePosition = "DEF_D888694C60CB3721B5FC640393F63797";
inline constexpr const char* kMenuModifyOrder = "DEF_8FD575720139F9978B0333952470C199";
inline constexpr const char* kMenuCancelOrder = "DEF_9757A791071B50B7F8997722183CF565";

// The market order page.
inline constexpr const char* kMarketPlace = "DEF_203014AC327505089E73DE1B68FD3841";
// Picking this or kMarketSell sets the market page's take profit and stop loss back to "0.0".
inline constexpr const char* kMarketBuy = "DEF_635251B4E8FB90A3A0AD7F2C147E4C82";
inline constexpr const char* kMarketSell = "DEF_8315764194A6EB8F8A64762BCA77411F";
inline constexpr const char* kMarketTakeProfit = "DEF_783878AB4B439E7673B779BDA50CB5C2";
// The plus and minus buttons have no branch of their own in OnClick; they reach Step, and only
// while a symbol is selected.
inline constexpr const char* kMarketTakeProfitPlus = "DEF_020BC8154B9656D86D96E5BF7417C122";
inline constexpr const char* kMarketTakeProfitMinus = "DEF_7FE71AACE83983B53D10701E113DE4D8";
inline constexpr const char* kMarketStopLoss = "DEF_E52678EAE492F92AC623AB9B4E7AF7CF";
inline constexpr const char* kMarketStopLossPlus = "DEF_DE07E59D61FC61BE34D671729CAFA2A5";
inline constexpr const char* kMarketStopLossMinus = "DEF_21FA453A653BBB3732D05A48CFBAE0F1";
// Disabled by ResetControls together with the two spares below.
inline constexpr const char* kMarketPriceBox = "DEF_04BD5A02A32E2700C1022350555BB286";
inline constexpr const char* kMarketSpareA = "DEF_50708221EC6A5B71741F4D1B21A75470";
inline constexpr const char* kMarketSpareB = "DEF_06A024CBF2D6FADF519599CC2CD3EC7D";
inline constexpr const char* kMarketLots = "DEF_448F760D9E3125C270971BC3F0782EBA";
inline constexpr const char* kMarketLotsPlus = "DEF_C077B5CA9313F217149CD1B0D685DCE1";
inline constexpr const char* kMarketLotsMinus = "DEF_56875209B890FF8DF3D14AFBB7998DB4";
// Fills the market ticket from the selected symbol and does nothing without one.
inline constexpr const char* kMarketFill = "DEF_77B0716E1F54D7C64306A3C8DAECAEC0";

// The pending order page.
inline constexpr const char* kPendingPlace = "DEF_FE8BB3340F01BEF326E5E60B0720307E";
// Resets only the pending page's two levels; those of the market page keep their values.
inline constexpr const char* kPendingBuy = "DEF_6ED08C929E2017DBE5ED417B3AE61387";
inline constexpr const char* kPendingSell = "DEF_9351DC41E0CEAA47F4E8383C994A2B68";
inline constexpr const char* kPendingTakeProfit = "DEF_BC01D6175D72A7AF406E730415D371A7";
inline constexpr const char* kPendingTakeProfitPlus = "DEF_59180DB66CF60D1C048BA122063361EB";
inline constexpr const char* kPendingTakeProfitMinus = "DEF_0E330C05D29A9F4217A8C698B0FF35D2";
inline constexpr const char* kPendingStopLoss = "DEF_F80FF238C6F53E4A5B8482923CFAAA2C";
inline constexpr const char* kPendingStopLossPlus = "DEF_D6FDC2BB515361D60A409BAE53CA0D78";
inline constexpr const char* kPendingStopLossMinus = "DEF_D922DAF3A6234887E31F533E28CE924E";
inline constexpr const char* kPendingLimit = "DEF_2DDBC134467A9B46735924E743868CB9";
inline constexpr const char* kPendingLimitPlus = "DEF_7D20B8E5321FCB34EAD4B10AC0398D3E";
inline constexpr const char* kPendingLimitMinus = "DEF_87910C359E8C7C3231300568778E6085";
inline constexpr const char* kPendingLots = "DEF_14D662B4B7F679C469D78BCEB2A44A4B";
inline constexpr const char* kPendingLotsPlus = "DEF_7E36138A8E7ACECF6F40BBBCE37AAB94";
inline constexpr const char* kPendingLotsMinus = "DEF_690D2E0F6EABB0BDD2533C5C20E42E1E";
// Each reset writes the date seven days ahead here, so a date typed by the user is lost when
// another account is chosen.
inline constexpr const char* kPendingExpiry = "DEF_C7FD56F3F009B6C45CCAF22CC1633AE0";
inline constexpr const char* kPendingFill = "DEF_2A72A855780540512E4B15F1ADDC857B";

}  // namespace plugin::ui::names
