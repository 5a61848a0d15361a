-- The template of the local database "RANTO.sqlite", copied into the documents folder on the
-- first start. Configuring the project turns this script into resources/RANTO.sqlite of the
-- build tree (tools/dbtemplate), binding :version to the program's version: the template holds
-- the version of the build that carries it, so a fresh copy needs no upgrade.
--
-- Fifteen tables. Text columns are declared text, counters and flags integer. Tables without a
-- declared key keep SQLite's implicit row id, which grows with every insert, so reading them
-- by row id gives the rows in the order they were written.
--
-- DataBaseOperations creates any of these tables that is missing from an opened file with the
-- same statements (DataBaseOperations.cpp); keep the two in step.

-- Set before the first table: the file gives the pages of dropped rows back to the disk in small
-- steps (pragma incremental_vacuum), never needing a rewrite of the whole file.
pragma auto_vacuum = incremental;
-- The mark of a file in this form (free pages given back in steps, every index below): a file
-- without it, of an earlier build, is rewritten into this form once.
pragma user_version = 1;

create table Version (VersionValue text);
insert into Version (VersionValue) values (:version);

create table NewsCatogoryTable (NewsCatogoryInfoid integer primary key autoincrement, cid text, upid text, typename text, area text, up text, hidden text, icon text, icon_selected text, ismenu integer, style integer, position integer, disporder integer);
create table NewsLastCategoryInfo (categoryInfoid text primary key);
create table UnSubcribInfo (UnSubcribInfoid integer primary key autoincrement, infoid text);
create table AreaTable (aid text primary key, upid text, aname text, isopen integer);
create table DetailInfo (DetailInfoid integer primary key autoincrement, funcstring text, nid text, contentjson text, commentjson text);
create index DetailInfoKey on DetailInfo (funcstring, nid);
create table AttachInfo (AttachInfoid integer primary key autoincrement, imageid text, datetime text, userid text);
create table SearchHistoryInfo (SearchHistoryInfoid integer primary key autoincrement, query text, place text);
create table NewsListInfo (newsid text, catid text, title text, abstract text, ntime text, thumb text, islink text, vurl text, picsArray text, icon text, cmtnum text, src text, func text, funcstr text, category text, showtype integer);
create table ReadHistoryInfo (readid text, readtype text);
create table PaperListInfo (pdate text, banci text, bname text, cover text, thumb text, showtime text);
create index PaperListInfoDay on PaperListInfo (showtime);
create table PaperAreaInfo (points text, funcstr text, title text, thumb text, date text, banci text, showtime text);
create index PaperAreaInfoDay on PaperAreaInfo (showtime);
create table AskCatsInfo (catid text, catname text, cid text);
create table VoteHistoryInfo (voteid text, userid text);
create table PostBarSaveInfo (postbarid text, title text, content text, threadId text, threadname text, lati text, long text, place text, userid text, canmodifythread integer);
