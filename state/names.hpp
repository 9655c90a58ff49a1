// The names the game's parts find each other by: scene objects, tags,
// templates and the operations one component sends another. Spelled once
// here when more than one file uses them; the spelling is what scenes,
// templates and scripts look up, so it never changes. docs/glossary.md gives
// each its English meaning.
#pragma once
#include <string>

#include "state/keys.hpp"

namespace fd::names {

// ---- scene objects of the ride ----
inline constexpr const char* kRace = "gamelogic";           // the drag race
inline constexpr const char* kOnlineRace = "GameManager";   // the online race's manager
inline constexpr const char* kOpponent = "enemy";           // the AI opponent
inline constexpr const char* kMopedAssembly = "bikespawn";  // spawns and dresses the player's moped
inline constexpr const char* kPlayerMoped = "mopo";         // the player's spawned moped
inline constexpr const char* kMainCamera = "Main Camera";
inline constexpr const char* kRider = "Player";             // the rider on the moped
inline constexpr const char* kCanvas = "Canvas";            // the UI root
inline constexpr const char* kSpawnPlace = "spawnplace";    // where the player's moped appears
inline constexpr const char* kQuarterMark = "spawnplace3";  // the quarter-mile mark
inline constexpr const char* kMileMark = "spawnplace4";     // the mile mark
inline constexpr const char* kOpponentPlace = "enemyplacee";
inline constexpr const char* kFinishLine = "maali";         // the finish trigger
inline constexpr const char* kStartLights = "startlight";
inline constexpr const char* kDragLights = "dragvalo";
inline constexpr const char* kTextFrame = "tekstikehys1";
inline constexpr const char* kTextFrameB = "tekstikehys1b";
inline constexpr const char* kTrack = "track";              // the placed track template
inline constexpr const char* kSun = "Directional Light";
inline constexpr const char* kSkidmarks = "Skidmarks";
inline constexpr const char* kTownMaster = "townmaster";
// Sound objects: the effects bank and the engine-side sources.
inline constexpr const char* kEffectsSound = "sound1";
inline constexpr const char* kSound3 = "sound3";
inline constexpr const char* kSound4 = "sound4";
inline constexpr const char* kSound5 = "sound5";

// ---- the ride HUD and menus ----
inline constexpr const char* kPromptText = "current wheelie";  // wheelie, drift and start prompts
inline constexpr const char* kCoinCounter = "coins";
inline constexpr const char* kScoreFrame = "pistekehys";
inline constexpr const char* kFinishSpeed = "mytime2";
inline constexpr const char* kLapTime = "timeattacktext";
inline constexpr const char* kTachometer = "Tachometer";
inline constexpr const char* kNitroGauge = "Fill Image";
inline constexpr const char* kNitroButton = "nitrobutton";
inline constexpr const char* kSpeedPanel = "speedpanel";          // the speed and gear readout
inline constexpr const char* kTachometerDial = "tachometerdial";  // the rev counter
inline constexpr const char* kTyreText = "tyretext";
inline constexpr const char* kTyreSlider = "tyreslider";
inline constexpr const char* kThrottleText = "throttletext";
inline constexpr const char* kControls = "Control";          // the on-screen controls
inline constexpr const char* kRideMenu = "gamemenu";
inline constexpr const char* kHelpPanel = "helppanel";  // the controls' help, over the race panels
inline constexpr const char* kRestartMenu = "restartmenu";
inline constexpr const char* kCoinPicture = "coinsskuva";
inline constexpr const char* kWinner1 = "winner1";
inline constexpr const char* kWinner2 = "winner2";
inline constexpr const char* kTotalPoints = "totalpoints";

// ---- the garage ----
inline constexpr const char* kSavePaintButton = "savepaintbutton";
inline constexpr const char* kRenderPlace = "renderplace";  // the showroom's spot; carries the showroom
inline constexpr const char* kGarageMoped = "mopo1";          // the garage copy of the moped in use
inline constexpr const char* kOlderPreviewMoped = "mopo33";   // the older parts menu's preview copy
inline constexpr const char* kPartsMenu = "partsmenu";
inline constexpr const char* kConfirmDialog = "confirmbutton";  // the stage purchase's question
inline constexpr const char* kCoinShop = "shopmenu";            // the coin shop panel
inline constexpr const char* kCoinShopMessage = "shopmessage";  // why the coin shop came up
inline constexpr const char* kStockStageText = "uppivakuva";    // "Stock" / "No NOS" over stage 0
inline constexpr const char* kSavePartsButton = "savepartsbutton";  // the older parts menu's save
inline constexpr const char* kUpgradesView = "upgradeskehys";
// The three tune sliders of the upgrades view; the third is the turbo's.
inline constexpr const char* kTuneSliders[] = {"Slider1", "Slider2", "Slider3"};
inline constexpr const char* kTurboSlider = "Slider3";
inline constexpr const char* kTurboModel = "turbo2";  // grows with the turbo upgrade on mopeds 15 and 16
// The parts menu's category button of slot 0..6 (its children 1..5 mark
// stages 0..4) and stage button 1..5.
inline std::string partCategoryButton(int slot) { return key("enginegategorybutton", slot); }
inline std::string stageButton(int k) { return key("buybuttonii", k); }
inline constexpr const char* kCameraPivot = "camerapivot";    // the showroom camera orbits it
inline constexpr const char* kShowroomLabel = "rendermopo";   // every moped model on show
inline constexpr const char* kShopModels = "kauppamopot";     // parent of the shop's models
inline constexpr const char* kRooms = "garageparent";         // 0 garage room, 1 shop hall, 2 parking hall
inline constexpr const char* kLights = "valoparent";          // 0 garage lighting, 1 hall lighting
inline constexpr const char* kBottomBarParent = "alapalkkiparent";  // child 0: the bottom bar
inline constexpr const char* kShopWindow = "bikeshopwindow";  // the shop and storage window
inline constexpr const char* kShopAction = "buybike";         // its action button; child 0 the caption
inline constexpr const char* kNameText = "nametext";
inline constexpr const char* kRaceWindow = "levelwindow";     // the drive button's race window
inline constexpr const char* kPaintMenu = "paintmenu";
inline constexpr const char* kSellMenu = "sellmenu";
inline constexpr const char* kGraphicsText = "graphicstext";
inline constexpr const char* kGarageAdButton = "garageads2";
inline constexpr const char* kAdPlacements = "reklaami";  // the ad placements
inline constexpr const char* kRenderImage = "renderimage";  // the showroom's picture that an image mirror copies
inline constexpr const char* kGarageHint = "garagehint";        // where to get a moped while none is in use
inline constexpr const char* kOptionsColumn = "optionscolumn";  // the garage's right-hand column
inline constexpr const char* kGraphicsButton = "graphicsbutton";  // the graphics switch above it
inline constexpr const char* kBottomBar = "bottombar";          // the garage's bar of buttons
// The options panel's windows and what its entries reach.
inline constexpr const char* kStatsWindow = "mystatswindow";      // the records window
inline constexpr const char* kRankingMenu = "dailyrankingmenu";   // the ranking lists
inline constexpr const char* kNameMenu = "namemenu";              // the player's name
inline constexpr const char* kLevelMenu = "levelmenu";            // the challenge list's window
inline constexpr const char* kLevelList = "contentlevels";        // its 50 rows
inline constexpr const char* kOpponentPreview = "vastusmopo";     // the challenge list's opponent model
inline constexpr const char* kBackend = "palvelin";               // the online profile and rankings
inline constexpr const char* kCheckSellPrice = "checkprize";      // the sell window works out its offer
inline constexpr const char* kOpenWindow = "openwindow";          // a garage window opens as its entry does
// The five buttons that need a moped in use.
inline constexpr const char* kMopedButtons[] = {"opensellmenu", "gotoplay", "openpartsmenu", "openpaintmenu",
                                                "openupgradesmenu"};
// Info text 1..6 of the shop and storage window.
inline std::string shopInfoText(int k) { return key("bikeshoptext", k); }
// Storage slot 0..7: "garagespot1" .. "garagespot8".
inline std::string storageSpot(int slot) { return key("garagespot", slot + 1); }
// Series button 3..8 of the race window, off for a new player's first visit.
inline std::string seriesButton(int k) { return key("seriesbutton", k); }
// The challenge list and the track and level choice of the race window.
inline constexpr const char* kLevelPageTitle = "levelpagetitle";
inline constexpr const char* kLevelPageCount = "levelpagecount";
inline constexpr const char* kDriftLevelText = "trackdriftleveltext";
inline constexpr const char* kLavaLevelText = "tracklavaleveltext";
inline constexpr const char* kSavedRideText = "chosenridetext";  // what the saved world code rides
// Page tab 0..7 of the challenge list: "levelpage1" .. "levelpage8".
inline std::string levelPageTab(int page) { return key("levelpage", page + 1); }
// Row r (0..49) of the challenge list: "levelrow1" .. "levelrow50".
inline std::string levelRow(int r) { return key("levelrow", r + 1); }

// ---- tags ----
inline constexpr const char* kGroundTag = "maa";      // the road surface (not the world code key)
inline constexpr const char* kObstacleTag = "este";   // a crash on contact
inline constexpr const char* kCarTag = "car";         // traffic
inline constexpr const char* kFinishTag = "maali";    // the finish trigger
inline constexpr const char* kGrassTag = "Grass";

// ---- templates ----
// The template of moped n: "mopo" + n.
inline std::string mopedTemplate(int n) { return key("mopo", n); }
inline constexpr const char* kExplosion = "explosion";
inline constexpr const char* kCoinEffect = "cointemplate";
inline constexpr const char* kCoinEffect2 = "cointemplate2";
inline constexpr const char* kLoadingOverlay = "loadingicon";
// The tracks: their templates, which also key their scenery in the asset
// cache (a track's meshes are built once per template and place).
inline constexpr const char* kCountrysideTrack = "rata1maalais";
inline constexpr const char* kLakesideTrack = "rata1maalais2";
inline constexpr const char* kDesertTrack = "rata2aavikko";
inline constexpr const char* kStadiumTrack = "rata3stadium1";
inline constexpr const char* kCityAlleyTrack = "rata4citykuja";
inline constexpr const char* kAirportTrack = "rata5lentokentta";
inline constexpr const char* kCityTrack = "pelicity";
inline constexpr const char* kHighwayTrack = "highway";
// The ride scene's own start strip (the online code places no track).
inline constexpr const char* kStartStrip = "startstrip";
// The asset-cache key of the strip, lamps and gantry every drag track shares.
inline constexpr const char* kDragStripScenery = "dragstrip";

// ---- operations one component sends another ----
inline constexpr const char* kArmRace = "starttii";            // the moped arms the race
inline constexpr const char* kPlayerFinished = "itsemaaliin";  // the player crossed the finish
inline constexpr const char* kRiderFalls = "kaatuunytt";       // the rider falls off
inline constexpr const char* kCreateExplosion = "createexplosion";
inline constexpr const char* kPlayRecordSound = "soitaennatys";
inline constexpr const char* kPlayHorn = "soitahorn";
inline constexpr const char* kPlayWheelieWarning = "soitalicence2";
inline constexpr const char* kPlayTailSound = "soitatail";
inline constexpr const char* kPlayBlowOff = "soitablowoff";
inline constexpr const char* kLoadMopedColors = "loadmopedcolors";
inline constexpr const char* kStuntCoins = "spawnstuntcoins5";
inline constexpr const char* kSpawnPlayerMoped = "createplayermoped";
inline constexpr const char* kPlayPurchase = "soitaosto";     // the till of a purchase
inline constexpr const char* kPlayPriceDrop = "soitaalennus";  // a free change of a level or stage
inline constexpr const char* kLoadTunes = "lataamopontunet";    // the garage moped works out its figures
inline constexpr const char* kUpdateTunes = "paivitamopontunet";  // the same from the sliders as they stand
inline constexpr const char* kRefitParts = "vaihaosat";          // the showroom dresses its moped anew
inline constexpr const char* kLoadConditions = "lataaosienkunnot";  // the showroom shows the part conditions
inline constexpr const char* kLoadOlderParts = "loadpartss";     // the older parts menu shows its stages
inline constexpr const char* kButtonSound = "soitabuttonpush";

// ---- added for the ride ----
inline constexpr const char* kViewpointRig = "Components";  // the moped's rig: smoke, nitro flame, viewpoints 3..5
inline constexpr const char* kKickstand = "kickstandparent";
inline constexpr const char* kRiderCalf = " L Calf";        // the rider's left calf, turned at the start
inline constexpr const char* kRiderSkin = "Skin_Mesh";
inline constexpr const char* kRiderHelmet = "helmet";
inline constexpr const char* kLowCrashSound = "LowCrashSound";  // the moped's crash thump source
inline constexpr const char* kFindOnline = "findonline";   // the online moped links the camera
inline constexpr const char* kWheelFront = "WheelFront";    // the moped's visual wheels
inline constexpr const char* kWheelBack = "WheelBack";
inline constexpr const char* kMenuRestartText = "menurestarttext";  // the ride menu's restart caption
inline constexpr const char* kMenuInfo = "menuinfoa";              // the ride menu's info text
inline constexpr const char* kCreateRigid = "createrigid";         // the assembly swaps the rider for the rag-doll
// The moped template's parts the opponent's dressing renames.
inline constexpr const char* kMopedBody = "Main";              // the visual body, pitched by the wheelie
inline constexpr const char* kFrontTyre = "eturengas";         // the front wheel's tyre and rim set
inline constexpr const char* kChassisMount = "chassisparent";
inline constexpr const char* kExhaustMount = "putkenpaikka";
inline constexpr const char* kTurboMount = "turbonpaikka";
inline constexpr const char* kNitroMount = "nitronpaikka";
inline constexpr const char* kRearAxleMark = "takarenkaanpaikka";  // on each chassis variant
inline constexpr const char* kBodyCollider = "Collider";
inline constexpr const char* kFrontDisc = "etujarrulevyparent";
inline constexpr const char* kRearDisc = "takajarrulevyparent";
inline constexpr const char* kWheelContactSuffix = "WheelContact";  // wheel name + this: its wheel contact
inline constexpr const char* kBodyTag = "body";       // paintable body panels
inline constexpr const char* kChassisTag = "chassis";
inline constexpr const char* kRimTag = "rim";         // the front rims
inline constexpr const char* kRearRimTag = "rim1";
// The result card's texts.
inline constexpr const char* kPlayerTime = "mytime1";
inline constexpr const char* kPlayerReaction = "mytime3";
inline constexpr const char* kOpponentTime = "enemytime1";
inline constexpr const char* kOpponentSpeed = "enemytime2";
inline constexpr const char* kOpponentReaction = "enemytime3";  // on the race panel
inline constexpr const char* kWheelieBonus = "wheeliepoints";
inline constexpr const char* kDriftBonus = "driftingpoints";
inline constexpr const char* kReactionBonus = "startpoints";
inline constexpr const char* kWarmUpBonus = "startpoints2";

// ---- progression: achievements, the day check, offers ----
inline constexpr const char* kAchievementList = "achievementlist";  // the achievement window
inline constexpr const char* kDailyBonus = "dailybonus";          // carries the day check
inline constexpr const char* kPromoPanel = "ridermainos";         // the promotional panel's template
inline constexpr const char* kCoinOffers = "coinoffers";          // the coin offer panel
inline constexpr const char* kExpertToggle = "Toggle";            // the expert mode switch
inline constexpr const char* kGearButton = "gearbutton";          // the manual gear button
inline constexpr const char* kRideStatistics = "ridestatistics";  // counts the ride's stunts

// ---- the city's modes: time attack, wheelie challenge, daily event ----
inline constexpr const char* kTimeAttack = "mapwood";          // the time attack's laps
inline constexpr const char* kGhost = "ghost";                 // the ghost of the best lap
inline constexpr const char* kGhostTemplate = "ghostmoped";    // the see-through moped and rider
inline constexpr const char* kLapRecordText = "lap record";    // the best lap's time
inline constexpr const char* kFirstWheeliePoint = "challengepoint1";  // the wheelie chain's first target
inline constexpr const char* kWheelieTarget = "wheeliechallengetarget";  // the wheelie chain's target
inline constexpr const char* kGateRewardText = "timetogold";   // the leapfrogging gate's text
inline constexpr const char* kDailyEvent = "dailyeventride";   // the daily event's four variants

// ---- the online profile, the sign-in and the analytics ----
inline constexpr const char* kSignIn = "rankingbutton";          // the platform sign-in
inline constexpr const char* kEventTracker = "eventtracker";     // the analytics events
inline constexpr const char* kRankingRows = "rankingcontent";    // child i: row i, its first child the text
inline constexpr const char* kRankingTitle = "rankingtitle";      // "RANKINGS", or "CHECKED RUNS" over a checked list
inline constexpr const char* kOwnScore = "mydailyscore";         // the player's own line of a list
inline constexpr const char* kNameField = "InputFieldname";      // the name menu's input
inline constexpr const char* kWaitingLabel = "loading";          // on each waiting indicator
inline constexpr const char* kDailyTag = "dailytag";             // labels texts a ranking result clears
inline constexpr const char* kWaitingTemplate = "rankingloading";  // the ranking chain's waiting indicator
inline constexpr const char* kBackupResult = "backupresult";     // what the last backup or restore did
// Row i (0-based) of the ranking list, "rankingrow1".., and its text.
inline std::string rankingRow(int i) { return key("rankingrow", i + 1); }
inline std::string rankingRowText(int i) { return key("rankingrowtext", i + 1); }

// ---- the city and town life ----
inline constexpr const char* kPoliceCar = "policecar";      // the police car waiting in the city
inline constexpr const char* kSirenClip = "siren";          // its siren's loop
inline constexpr const char* kBottom = "Bottom";            // where loose parts settle on the ground
inline constexpr const char* kBottom2 = "Bottom2";
inline constexpr const char* kPillionRider = "katumies2";   // the rider a passenger's joints hold
inline constexpr const char* kPillionRearWheel = "takarengas";
inline constexpr const char* kPigPlace = "pigplace";        // where the pig herd appears
inline constexpr const char* kCarPlace = "carplace";        // where the car group appears
inline constexpr const char* kPigHerd = "pigs";             // the pig herd once made
inline constexpr const char* kCarGroup = "cars";            // the car group once made
inline constexpr const char* kTownHint = "move";            // the town's one-time hint

// ---- the online race (lobby and race scenes) ----
inline constexpr const char* kRoomsClient = "roomsclient";  // the rooms service's operations by message
inline constexpr const char* kOnlineEntry = "gotoonline";   // the garage's paid entry window
inline constexpr const char* kOpenOnlineEntry = "openonline";  // the garage's button that opens it
inline constexpr const char* kSpawnPlace2 = "spawnplace2";  // the second player's start place
inline constexpr const char* kInfoText = "InfoText";        // the race scene's message text
inline constexpr const char* kLobby = "lobby";              // the lobby's settings and room
inline constexpr const char* kRoomNameField = "roomname";   // the lobby's room name field
inline constexpr const char* kPlayerList = "playerlist";    // the player overview
inline constexpr const char* kLobbyStatus = "lobbystatus";
inline constexpr const char* kStartGameButton = "startgamebutton";
inline constexpr const char* kRemoteMoped = "remotemopo";   // another player's moped in the race
// Player properties shared through the room; peers read these keys.
inline constexpr const char* kIsPlayerReady = "IsPlayerReady";
inline constexpr const char* kPlayerLoadedLevel = "PlayerLoadedLevel";
inline constexpr const char* kPlayerLives = "PlayerLives";
inline constexpr const char* kOnlineWon = "onlinewon";          // the assembly's victory pop-up
inline constexpr const char* kBrokenOverlay = "makeloading3";   // "Bike is broken\nLoading garage..."
inline constexpr const char* kNewTarget = "newtarget";          // the ride camera follows "mopo"
inline constexpr const char* kDressMoped = "tuunaaomamopo";     // the assembly dresses "mopo"

}  // namespace fd::names
