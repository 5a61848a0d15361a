// The floor of the program's start: a process that loads the same shared libraries as the
// ferroval program (linked to the same targets, every library kept) and ends at once. The
// program benchmark times it beside the cold start and weighs it beside the walk's peak memory.
int main()
{
    return 0;
}
