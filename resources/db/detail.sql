-- The seed of the second article store "detail.sqlite" (DBManager), copied into the documents
-- folder when it is missing there. Configuring turns this script into resources/detail.sqlite of
-- the build tree (tools/dbtemplate).
--
-- One table of offline article and comment replies by kind of item and item id, without a key.
-- DBManager::createTable creates it with the same statement when a file lacks it (DBManager.cpp);
-- keep the two in step.

create table detail (type INTEGER, nid TEXT, contentjson TEXT, commentjson TEXT);
