#pragma once
// Classes found by their full name at run time. C++ cannot list the classes a program holds, so the
// ones that data may name (platform adapters chosen by a name in the settings, tools listing every
// implementation of an interface) are registered here, each with the bases it may be asked for and
// the constructor parameters it may be built with:
//
//   ClassRegistry classes;
//   classes.RegisterClass<DummyAdPlatform, IAdPlatform>(
//       "Marketing.DummyAdPlatform", ConstructorArgs<engine::Component&, const Settings&>{});
//   std::unique_ptr<IAdPlatform> ads = classes.CreateInstanceFromTypeName<IAdPlatform>(
//       settings.AdPlatformTypeName, "Marketing.DummyAdPlatform", host, settings);
//
// Creation resolves the name, else the fallback when one is given (empty means none), and returns
// null when neither is registered, without a log line: an unknown name in the settings is expected
// and the caller decides what it means. A registered class that was not listed under the expected
// base, or has no constructor for the arguments given, is a programming error: one error line and
// null. A constructor that throws is reported as an exception line and gives null too.
//
// Arguments are matched by their types without references and const, so a caller passes what it
// has (an lvalue, a const lvalue, a temporary), but no conversion is made: a parameter registered as
// std::string needs a std::string, not a literal, and one registered as engine::Component& needs an
// engine::Component (cast a derived host: static_cast<engine::Component&>(*this)). The one thing
// refused is a const argument for a parameter that takes a non-const reference. Parameters taken by
// value are copied from the arguments. Derivation is what registration says, not inferred: list
// every base the class should be found under, the class itself included if it should be created as
// itself.
//
// The registry is a plain object: the composition root owns the one the program uses and hands it to
// the layers that create from names; each module offers a function that registers its classes.

#include <any>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace vowline::utilities {

// The constructor parameter types a class is registered with, e.g. ConstructorArgs<Host&, int>.
template <typename... A>
struct ConstructorArgs {};

class ClassRegistry {
 public:
  // Lists `Derived` under `fullName` as a kind of each of `Bases`; without ConstructorArgs it can be
  // created when it is default-constructible, and is only listed otherwise. Registering the same
  // name and class again adds bases and constructors; a name taken by another class is refused with
  // an error line.
  template <typename Derived, typename... Bases, typename... A>
  void RegisterClass(std::string fullName, ConstructorArgs<A...> = {});

  // A new `Base` built from the class named `fullName`, else `fallbackFullName`; see above.
  template <typename Base, typename... A>
  std::unique_ptr<Base> CreateInstanceFromTypeName(std::string_view fullName,
                                                   std::string_view fallbackFullName, A&&... args) const;

  // The names of the registered classes that derive from any of `Bases`, in registration order; a
  // class registered under two of them is listed twice.
  template <typename... Bases>
  std::vector<std::string> GetInheritedClassTypes() const {
    const std::type_index bases[] = {std::type_index(typeid(Bases))...};
    return InheritedClassTypes(bases);
  }
  std::vector<std::string> InheritedClassTypes(std::span<const std::type_index> bases) const;

  bool Contains(std::string_view fullName) const { return Find(fullName) != nullptr; }
  std::size_t Count() const { return _entries.size(); }

 private:
  template <typename... T>
  struct Signature {};
  // Builds the class from arguments passed by address; the Base is known from the factory's key.
  template <typename Base>
  using Create = std::unique_ptr<Base> (*)(void* const* args);

  struct Factory {
    std::type_index base;
    std::type_index signature;
    std::uint32_t mutableArgs;  // bit i: parameter i binds a non-const reference
    std::any create;            // Create<Base>
  };
  struct Entry {
    std::string name;
    std::type_index type;
    std::vector<std::type_index> bases;
    std::vector<Factory> factories;
  };

  template <typename Derived, typename Base, typename... A, std::size_t... I>
  static std::unique_ptr<Base> Construct(void* const* args, std::index_sequence<I...>) {
    return std::make_unique<Derived>(*static_cast<std::remove_cvref_t<A>*>(args[I])...);
  }
  template <typename Derived, typename Base, typename... A>
  static std::unique_ptr<Base> ConstructFrom(void* const* args) {
    return Construct<Derived, Base, A...>(args, std::index_sequence_for<A...>{});
  }
  // Null (and an error line) when `fullName` is taken by another class.
  Entry* Register(std::string fullName, std::type_index type);
  static void AddBase(Entry& entry, std::type_index base);
  static void AddFactory(Entry& entry, Factory factory);
  const Entry* Find(std::string_view fullName) const;
  // The factory of `entry` for `base` and these arguments, or null with the reason logged.
  static const Factory* FindFactory(const Entry& entry, std::type_index base, std::type_index signature,
                                    std::uint32_t constArgs);
  static void ReportException(const Entry& entry, const char* what);

  std::vector<Entry> _entries;
};

template <typename Derived, typename... Bases, typename... A>
void ClassRegistry::RegisterClass(std::string fullName, ConstructorArgs<A...>) {
  static_assert((std::is_base_of_v<Bases, Derived> && ...), "a listed base is not a base of the class");
  static_assert(sizeof...(A) <= 32, "at most 32 constructor parameters");
  static_assert(!(std::is_rvalue_reference_v<A> || ...),
                "arguments are passed as lvalues; take by value or reference");
  constexpr bool explicitArgs = sizeof...(A) > 0;
  static_assert(!explicitArgs || std::is_constructible_v<Derived, A...>,
                "the class has no constructor for these parameters");
  Entry* entry = Register(std::move(fullName), std::type_index(typeid(Derived)));
  if (!entry) return;
  (AddBase(*entry, std::type_index(typeid(Bases))), ...);
  if constexpr (std::is_constructible_v<Derived, A...>) {
    constexpr bool isMutable[] = {
        (std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>)..., false};
    std::uint32_t mutableArgs = 0;
    for (std::size_t i = 0; i < sizeof...(A); ++i) mutableArgs |= isMutable[i] ? 1u << i : 0u;
    (AddFactory(*entry, Factory{std::type_index(typeid(Bases)),
                                std::type_index(typeid(Signature<std::remove_cvref_t<A>...>)), mutableArgs,
                                std::any(Create<Bases>(&ConstructFrom<Derived, Bases, A...>))}),
     ...);
  }
}

template <typename Base, typename... A>
std::unique_ptr<Base> ClassRegistry::CreateInstanceFromTypeName(std::string_view fullName,
                                                                std::string_view fallbackFullName,
                                                                A&&... args) const {
  const Entry* entry = Find(fullName);
  if (!entry && !fallbackFullName.empty()) entry = Find(fallbackFullName);
  if (!entry) return nullptr;
  constexpr bool isConst[] = {std::is_const_v<std::remove_reference_t<A>>..., false};
  std::uint32_t constArgs = 0;
  for (std::size_t i = 0; i < sizeof...(A); ++i) constArgs |= isConst[i] ? 1u << i : 0u;
  const Factory* factory =
      FindFactory(*entry, std::type_index(typeid(Base)),
                  std::type_index(typeid(Signature<std::remove_cvref_t<A>...>)), constArgs);
  if (!factory) return nullptr;
  // The factory only reads through these; constness was checked against its parameters above.
  void* const addresses[] = {const_cast<void*>(static_cast<const void*>(std::addressof(args)))..., nullptr};
  try {
    return (*std::any_cast<Create<Base>>(&factory->create))(addresses);
  } catch (const std::exception& e) {
    ReportException(*entry, e.what());
  } catch (...) {
    ReportException(*entry, "an unknown exception");
  }
  return nullptr;
}

}  // namespace vowline::utilities
