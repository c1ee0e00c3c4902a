// Retarget IN OUT FACADE: the assembly IN, compiled by mcs against Mono's
// reference assemblies of .NET Framework, as a .NET Standard 2.0 assembly
// OUT: every type it refers to is taken from netstandard (the assembly that
// FACADE, Mono's netstandard.dll, stands for) and the old references go.
// Fails, naming it, on a type that .NET Standard 2.0 does not have (one that
// FACADE does not forward). Members are not checked: the binding uses only
// long-standing ones (marshalling, SafeHandle, files, DeflateStream).
using System;
using System.Collections.Generic;
using System.Linq;
using Mono.Cecil;

static class Retarget
{
    static int Main(string[] args)
    {
        if (args.Length != 3) {
            Console.Error.WriteLine("usage: Retarget IN OUT FACADE");
            return 2;
        }
        var facade = ModuleDefinition.ReadModule(args[2]);
        var standard = new HashSet<string>(facade.ExportedTypes.Select(t => t.FullName));
        var name = facade.Assembly.Name;
        var netstandard = new AssemblyNameReference(name.Name, name.Version) { PublicKeyToken = name.PublicKeyToken };
        var module = ModuleDefinition.ReadModule(args[0]);
        var missing = new List<string>();
        foreach (var type in module.GetTypeReferences().Where(t => t.DeclaringType == null && t.Scope is AssemblyNameReference)) {
            if (!standard.Contains(type.FullName))
                missing.Add(type.FullName);
            type.Scope = netstandard;
        }
        if (missing.Count > 0) {
            Console.Error.WriteLine("not in .NET Standard 2.0: " + string.Join(", ", missing));
            return 1;
        }
        module.AssemblyReferences.Clear();
        module.AssemblyReferences.Add(netstandard);
        module.Write(args[1]);
        return 0;
    }
}
