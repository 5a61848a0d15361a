#pragma once

// Registers the model's archivable records with base::KeyedArchive under the class names that
// stored archives carry. Safe to call more than once; start-up calls it before any archive is
// read, tests call it before archiving.
void registerModelArchiveClasses();
