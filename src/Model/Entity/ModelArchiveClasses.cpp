#include "Model/Entity/ModelArchiveClasses.h"

#include "Model/Entity/FornumUnit.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "platform/base/KeyedArchive.h"

void registerModelArchiveClasses()
{
    // These names are stored in archives written by earlier runs: never change them.
    base::KeyedArchive::registerClass<NewsCatogoryEntity>("NewsCatogoryEntity");
    base::KeyedArchive::registerClass<FornumUnit>("FornumUnit");
}
