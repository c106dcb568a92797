<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="bs">
<context>
    <name>AboutDialog</name>
    <message>
        <source>O programu {0}</source>
        <translation>About {0}</translation>
    </message>
    <message>
        <source>Verzija {0}</source>
        <translation>Version {0}</translation>
    </message>
    <message>
        <source>{0} · © {1}</source>
        <translation>{0} · © {1}</translation>
    </message>
    <message>
        <source>E-mail: {0}</source>
        <translation>E-mail: {0}</translation>
    </message>
</context>
<context>
    <name>Errors</name>
    <message>
        <source>Nadmorska visina mora biti između {low:.0f} i {high:.0f} m.</source>
        <translation>The site altitude must be between {low:.0f} and {high:.0f} m.</translation>
    </message>
    <message>
        <source>Temperatura vode mora biti između {low:.0f} i {high:.0f} °C (opseg tabele).</source>
        <translation>The water temperature must be between {low:.0f} and {high:.0f} °C (range of the property table).</translation>
    </message>
    <message>
        <source>Temperatura fluida mora biti između {low:.1f} i {high:.0f} °C (opseg modela svojstava).</source>
        <translation>The liquid temperature must be between {low:.1f} and {high:.0f} °C (range of the property model).</translation>
    </message>
    <message>
        <source>Salinitet morske vode mora biti između {low:.0f} i {high:.0f} g/kg.</source>
        <translation>The seawater salinity must be between {low:.0f} and {high:.0f} g/kg.</translation>
    </message>
    <message>
        <source>Gustina fluida ρ mora biti veća od nule.</source>
        <translation>The liquid density ρ must be greater than zero.</translation>
    </message>
    <message>
        <source>Kinematska viskoznost ν mora biti veća od nule.</source>
        <translation>The kinematic viscosity ν must be greater than zero.</translation>
    </message>
    <message>
        <source>Napon pare p_v ne može biti negativan.</source>
        <translation>The vapour pressure p_v cannot be negative.</translation>
    </message>
    <message>
        <source>Nepoznata vrsta fluida: {kind}</source>
        <translation>Unknown liquid: {kind}</translation>
    </message>
    <message>
        <source>Nepoznat fiting: {names}</source>
        <translation>Unknown fitting: {names}</translation>
    </message>
    <message>
        <source>Broj komada fitinga ne može biti negativan.</source>
        <translation>The number of fittings cannot be negative.</translation>
    </message>
    <message>
        <source>Nepoznata jedinica protoka: {unit}</source>
        <translation>Unknown flow unit: {unit}</translation>
    </message>
    <message>
        <source>Nepoznat slučaj: {code}</source>
        <translation>Unknown suction case: {code}</translation>
    </message>
    <message>
        <source>Geodetska visina H_s ne može biti negativna (predznak određuje slučaj).</source>
        <translation>The static height H_s cannot be negative (the suction case determines its sign).</translation>
    </message>
    <message>
        <source>Protok ne može biti negativan.</source>
        <translation>The flow rate cannot be negative.</translation>
    </message>
    <message>
        <source>Dužina cjevovoda ne može biti negativna.</source>
        <translation>The pipe length cannot be negative.</translation>
    </message>
    <message>
        <source>Unutrašnji prečnik cjevovoda mora biti veći od nule.</source>
        <translation>The inside pipe diameter must be greater than zero.</translation>
    </message>
    <message>
        <source>Hrapavost cijevi ne može biti negativna.</source>
        <translation>The pipe roughness cannot be negative.</translation>
    </message>
    <message>
        <source>Hrapavost cijevi mora biti manja od prečnika.</source>
        <translation>The pipe roughness must be smaller than the pipe diameter.</translation>
    </message>
    <message>
        <source>Dodatni lokalni otpori ne mogu biti negativni.</source>
        <translation>The additional minor loss coefficients cannot be negative.</translation>
    </message>
    <message>
        <source>Usisni cjevovod mora imati bar jednu dionicu.</source>
        <translation>The suction line must have at least one section.</translation>
    </message>
    <message>
        <source>Tačka krive NPSHr pumpe nije ispravna (protok ≥ 0, NPSHr &gt; 0).</source>
        <translation>A point of the pump&apos;s NPSHr curve is invalid (flow ≥ 0 and NPSHr &gt; 0 required).</translation>
    </message>
    <message>
        <source>Kriva NPSHr pumpe ima dvije tačke sa istim protokom.</source>
        <translation>The pump&apos;s NPSHr curve has two points with the same flow.</translation>
    </message>
    <message>
        <source>NPSHr ne može biti negativan.</source>
        <translation>NPSHr cannot be negative.</translation>
    </message>
    <message>
        <source>Tražena rezerva ne može biti negativna.</source>
        <translation>The required NPSH margin cannot be negative.</translation>
    </message>
    <message>
        <source>Apsolutni pritisak u rezervoaru mora biti veći od nule — vakuum ne može biti veći od atmosferskog pritiska.</source>
        <translation>The absolute pressure in the tank must be greater than zero — the vacuum cannot exceed the atmospheric pressure.</translation>
    </message>
    <message>
        <source>Ne postoji baza fluida: {path}</source>
        <translation>The liquid property database does not exist: {path}</translation>
    </message>
    <message>
        <source>Greška pri čitanju baze fluida: {detail}</source>
        <translation>Error reading the liquid property database: {detail}</translation>
    </message>
    <message>
        <source>Svojstva fluida nije moguće izračunati (model svojstava): {detail}</source>
        <translation>The liquid properties cannot be calculated (property model): {detail}</translation>
    </message>
    <message>
        <source>Fajl nije projekat programa {app}.</source>
        <translation>The file is not a {app} project.</translation>
    </message>
    <message>
        <source>Fajl nije projekat programa {app} (nema ispravne oznake verzije).</source>
        <translation>The file is not a {app} project (it has no valid version mark).</translation>
    </message>
    <message>
        <source>Projekat je snimljen novijom verzijom programa — nadogradite program.</source>
        <translation>The project was saved by a newer version of the program — please update the program.</translation>
    </message>
    <message>
        <source>Fajl projekta je oštećen (meta/inputs nisu objekti).</source>
        <translation>The project file is damaged (meta/inputs are not objects).</translation>
    </message>
    <message>
        <source>Neispravna vrijednost „{key}“ u fajlu projekta.</source>
        <translation>Invalid value “{key}” in the project file.</translation>
    </message>
    <message>
        <source>Neispravna vrijednost „{key}“ u fajlu projekta: {value}</source>
        <translation>Invalid value “{key}” in the project file: {value}</translation>
    </message>
    <message>
        <source>Neispravan spisak fitinga u fajlu projekta.</source>
        <translation>Invalid list of fittings in the project file.</translation>
    </message>
    <message>
        <source>Neispravan spisak dionica usisnog cjevovoda u fajlu projekta.</source>
        <translation>Invalid list of suction line sections in the project file.</translation>
    </message>
    <message>
        <source>Neispravna kriva NPSHr pumpe u fajlu projekta.</source>
        <translation>Invalid pump NPSHr curve in the project file.</translation>
    </message>
    <message>
        <source>Nepoznat fiting u fajlu projekta: {fitting}</source>
        <translation>Unknown fitting in the project file: {fitting}</translation>
    </message>
    <message>
        <source>Neispravan broj komada fitinga {fitting}.</source>
        <translation>Invalid number of fittings {fitting}.</translation>
    </message>
    <message>
        <source>Fajl nije ispravan JSON projekat ({detail}, red {line}).</source>
        <translation>The file is not a valid JSON project ({detail}, line {line}).</translation>
    </message>
    <message>
        <source>Fajl nije ispravan projekat (nije tekstualni UTF-8 fajl).</source>
        <translation>The file is not a valid project (it is not a UTF-8 text file).</translation>
    </message>
    <message>
        <source>Fajl projekta je prevelik ({size} bajta; najviše {max} bajta).</source>
        <translation>The project file is too large ({size} bytes; at most {max} bytes).</translation>
    </message>
    <message>
        <source>Fajl projekta ima previše podataka ({count} vrijednosti; najviše {max}).</source>
        <translation>The project file holds too much data ({count} values; at most {max}).</translation>
    </message>
    <message>
        <source>Proračun nema konačan rezultat za ove podatke — provjerite gustinu, viskoznost, protok i prečnike.</source>
        <translation>The calculation has no finite result for these data — check the density, viscosity, flow and diameters.</translation>
    </message>
    <message>
        <source>{field} mora biti između {low} i {high} {unit}.</source>
        <translation>{field} must lie between {low} and {high} {unit}.</translation>
    </message>
    <message>
        <source>fajl koristi drugi program</source>
        <translation>the file is in use by another program</translation>
    </message>
    <message>
        <source>nije običan fajl</source>
        <translation>is not a regular file</translation>
    </message>
    <message>
        <source>prekoračena kvota diska</source>
        <translation>disk quota exceeded</translation>
    </message>
    <message>
        <source>pristup nije dozvoljen</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>fajl ili folder ne postoji</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>to je folder, a ne fajl</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>dio putanje nije folder</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>na disku nema slobodnog prostora</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>disk je samo za čitanje</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>ime fajla je predugačko</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>previše simboličkih veza</source>
        <translation>too many symbolic links</translation>
    </message>
    <message>
        <source>fajl je prazan</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>iza podataka projekta ima još teksta</source>
        <translation>there is more text after the project data</translation>
    </message>
    <message>
        <source>neispravna vrijednost</source>
        <translation>invalid value</translation>
    </message>
    <message>
        <source>nedostaje ime člana objekta</source>
        <translation>a member of an object has no name</translation>
    </message>
    <message>
        <source>nedostaje dvotačka iza imena člana</source>
        <translation>a colon is missing after a member name</translation>
    </message>
    <message>
        <source>u objektu nedostaje zarez ili }</source>
        <translation>a comma or } is missing in an object</translation>
    </message>
    <message>
        <source>u nizu nedostaje zarez ili ]</source>
        <translation>a comma or ] is missing in an array</translation>
    </message>
    <message>
        <source>neispravna oznaka \u u tekstu</source>
        <translation>invalid \u escape in a string</translation>
    </message>
    <message>
        <source>neispravan surogatni par u tekstu</source>
        <translation>invalid surrogate pair in a string</translation>
    </message>
    <message>
        <source>neispravna oznaka \ u tekstu</source>
        <translation>invalid escape in a string</translation>
    </message>
    <message>
        <source>tekst nije zatvoren navodnikom</source>
        <translation>a string is not closed by a quotation mark</translation>
    </message>
    <message>
        <source>tekst nije ispravan UTF-8</source>
        <translation>a string is not valid UTF-8</translation>
    </message>
    <message>
        <source>broj je prevelik</source>
        <translation>a number is too large</translation>
    </message>
    <message>
        <source>nedostaju cifre iza decimalne tačke</source>
        <translation>digits are missing after the decimal point</translation>
    </message>
    <message>
        <source>nedostaje eksponent broja</source>
        <translation>a number&apos;s exponent is missing</translation>
    </message>
    <message>
        <source>greška u sintaksi</source>
        <translation>syntax error</translation>
    </message>
    <message>
        <source>nizovi i objekti su ugniježđeni preduboko</source>
        <translation>arrays and objects are nested too deeply</translation>
    </message>
</context>
<context>
    <name>Labels</name>
    <message>
        <source>Otvoren rezervoar — usisna visina</source>
        <translation>Open tank — suction lift</translation>
    </message>
    <message>
        <source>Otvoren rezervoar — dotok</source>
        <translation>Open tank — flooded suction</translation>
    </message>
    <message>
        <source>Zatvoren rezervoar — usisna visina</source>
        <translation>Closed tank — suction lift</translation>
    </message>
    <message>
        <source>Zatvoren rezervoar — dotok</source>
        <translation>Closed tank — flooded suction</translation>
    </message>
    <message>
        <source>Nivo tečnosti ispod ose pumpe</source>
        <translation>Liquid level below the pump axis</translation>
    </message>
    <message>
        <source>Nivo tečnosti iznad ose pumpe</source>
        <translation>Liquid level above the pump axis</translation>
    </message>
    <message>
        <source>Rezervoar pod pritiskom/vakuumom, nivo ispod ose pumpe</source>
        <translation>Tank under pressure/vacuum, level below the pump axis</translation>
    </message>
    <message>
        <source>Rezervoar pod pritiskom/vakuumom, nivo iznad ose pumpe</source>
        <translation>Tank under pressure/vacuum, level above the pump axis</translation>
    </message>
    <message>
        <source>NPSH&lt;sub&gt;a&lt;/sub&gt; = (p&lt;sub&gt;atm&lt;/sub&gt; − p&lt;sub&gt;v&lt;/sub&gt;) / (ρ·g) − H&lt;sub&gt;s&lt;/sub&gt; − h&lt;sub&gt;gub&lt;/sub&gt;</source>
        <translation>NPSH&lt;sub&gt;a&lt;/sub&gt; = (p&lt;sub&gt;atm&lt;/sub&gt; − p&lt;sub&gt;v&lt;/sub&gt;) / (ρ·g) − H&lt;sub&gt;s&lt;/sub&gt; − h&lt;sub&gt;L&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>NPSH&lt;sub&gt;a&lt;/sub&gt; = (p&lt;sub&gt;atm&lt;/sub&gt; − p&lt;sub&gt;v&lt;/sub&gt;) / (ρ·g) + H&lt;sub&gt;s&lt;/sub&gt; − h&lt;sub&gt;gub&lt;/sub&gt;</source>
        <translation>NPSH&lt;sub&gt;a&lt;/sub&gt; = (p&lt;sub&gt;atm&lt;/sub&gt; − p&lt;sub&gt;v&lt;/sub&gt;) / (ρ·g) + H&lt;sub&gt;s&lt;/sub&gt; − h&lt;sub&gt;L&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>NPSH&lt;sub&gt;a&lt;/sub&gt; = (p&lt;sub&gt;atm&lt;/sub&gt; + p&lt;sub&gt;e&lt;/sub&gt; − p&lt;sub&gt;v&lt;/sub&gt;) / (ρ·g) − H&lt;sub&gt;s&lt;/sub&gt; − h&lt;sub&gt;gub&lt;/sub&gt;</source>
        <translation>NPSH&lt;sub&gt;a&lt;/sub&gt; = (p&lt;sub&gt;atm&lt;/sub&gt; + p&lt;sub&gt;e&lt;/sub&gt; − p&lt;sub&gt;v&lt;/sub&gt;) / (ρ·g) − H&lt;sub&gt;s&lt;/sub&gt; − h&lt;sub&gt;L&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>NPSH&lt;sub&gt;a&lt;/sub&gt; = (p&lt;sub&gt;atm&lt;/sub&gt; + p&lt;sub&gt;e&lt;/sub&gt; − p&lt;sub&gt;v&lt;/sub&gt;) / (ρ·g) + H&lt;sub&gt;s&lt;/sub&gt; − h&lt;sub&gt;gub&lt;/sub&gt;</source>
        <translation>NPSH&lt;sub&gt;a&lt;/sub&gt; = (p&lt;sub&gt;atm&lt;/sub&gt; + p&lt;sub&gt;e&lt;/sub&gt; − p&lt;sub&gt;v&lt;/sub&gt;) / (ρ·g) + H&lt;sub&gt;s&lt;/sub&gt; − h&lt;sub&gt;L&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>H&lt;sub&gt;nv&lt;/sub&gt;</source>
        <translation>H&lt;sub&gt;alt&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>p&lt;sub&gt;pov&lt;/sub&gt;</source>
        <translation>p&lt;sub&gt;surf&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>p&lt;sub&gt;ul&lt;/sub&gt;</source>
        <translation>p&lt;sub&gt;in&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>h&lt;sub&gt;tr&lt;/sub&gt;</source>
        <translation>h&lt;sub&gt;f&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>h&lt;sub&gt;lok&lt;/sub&gt;</source>
        <translation>h&lt;sub&gt;m&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>h&lt;sub&gt;gub&lt;/sub&gt;</source>
        <translation>h&lt;sub&gt;L&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>Voda (tabela 0–120 °C)</source>
        <translation>Water (table, 0–120 °C)</translation>
    </message>
    <message>
        <source>Voda (IAPWS-95, 0,1–370 °C)</source>
        <translation>Water (IAPWS-95, 0,1–370 °C)</translation>
    </message>
    <message>
        <source>Morska voda (MIT model, 0,1–120 °C)</source>
        <translation>Seawater (MIT model, 0,1–120 °C)</translation>
    </message>
    <message>
        <source>Drugi fluid — ručni unos</source>
        <translation>Other liquid — manual input</translation>
    </message>
    <message>
        <source>nema protoka</source>
        <translation>no flow</translation>
    </message>
    <message>
        <source>laminarno</source>
        <translation>laminar</translation>
    </message>
    <message>
        <source>prelazno</source>
        <translation>transitional</translation>
    </message>
    <message>
        <source>turbulentno</source>
        <translation>turbulent</translation>
    </message>
    <message>
        <source>Usisna korpa sa nepovratnim ventilom</source>
        <translation>Foot valve with strainer</translation>
    </message>
    <message>
        <source>Nepovratni ventil</source>
        <translation>Check valve</translation>
    </message>
    <message>
        <source>Zasun (potpuno otvoren)</source>
        <translation>Gate valve (fully open)</translation>
    </message>
    <message>
        <source>Ovalni zasun (globe), otvoren</source>
        <translation>Globe valve, fully open</translation>
    </message>
    <message>
        <source>Koljeno 90° oštro</source>
        <translation>90° elbow, sharp</translation>
    </message>
    <message>
        <source>Koljeno 90° blago (luk)</source>
        <translation>90° elbow, long radius (bend)</translation>
    </message>
    <message>
        <source>Koljeno 45°</source>
        <translation>45° elbow</translation>
    </message>
    <message>
        <source>T-komad (prolaz)</source>
        <translation>Tee, flow through run</translation>
    </message>
    <message>
        <source>T-komad (skretanje)</source>
        <translation>Tee, flow through branch</translation>
    </message>
    <message>
        <source>Ulaz u cijev (oštar)</source>
        <translation>Pipe entrance, sharp-edged</translation>
    </message>
    <message>
        <source>Ulaz u cijev (zaobljen)</source>
        <translation>Pipe entrance, rounded</translation>
    </message>
    <message>
        <source>Naglo suženje</source>
        <translation>Sudden contraction</translation>
    </message>
    <message>
        <source>Naglo proširenje</source>
        <translation>Sudden expansion</translation>
    </message>
    <message>
        <source>✔ Uslov NPSH&lt;sub&gt;a&lt;/sub&gt; ≥ NPSH&lt;sub&gt;r&lt;/sub&gt; + rezerva je ispunjen.</source>
        <translation>✔ The condition NPSH&lt;sub&gt;a&lt;/sub&gt; ≥ NPSH&lt;sub&gt;r&lt;/sub&gt; + margin is met.</translation>
    </message>
    <message>
        <source>✖ Uslov NPSH&lt;sub&gt;a&lt;/sub&gt; ≥ NPSH&lt;sub&gt;r&lt;/sub&gt; + rezerva nije ispunjen — opasnost od kavitacije.</source>
        <translation>✖ The condition NPSH&lt;sub&gt;a&lt;/sub&gt; ≥ NPSH&lt;sub&gt;r&lt;/sub&gt; + margin is not met — risk of cavitation.</translation>
    </message>
    <message>
        <source>✖ NPSH&lt;sub&gt;a&lt;/sub&gt; ≤ 0 — tečnost isparava prije ulaska u pumpu.</source>
        <translation>✖ NPSH&lt;sub&gt;a&lt;/sub&gt; ≤ 0 — the liquid vaporises before it enters the pump.</translation>
    </message>
    <message>
        <source>Prelazni režim strujanja (2300 ≤ Re &lt; 4000) — koeficijent trenja λ je nepouzdan.</source>
        <translation>Transitional flow (2300 ≤ Re &lt; 4000) — the friction factor λ is uncertain.</translation>
    </message>
    <message>
        <source>NPSH&lt;sub&gt;a&lt;/sub&gt; ≤ 0 — tečnost isparava prije ulaska u pumpu; pumpa ne može raditi u ovim uslovima.</source>
        <translation>NPSH&lt;sub&gt;a&lt;/sub&gt; ≤ 0 — the liquid vaporises before it enters the pump; the pump cannot operate under these conditions.</translation>
    </message>
    <message>
        <source>Radni protok je izvan opsega krive NPSH&lt;sub&gt;r&lt;/sub&gt; pumpe — NPSH&lt;sub&gt;r&lt;/sub&gt; u radnoj tački nije poznat.</source>
        <translation>The operating flow lies outside the range of the pump&apos;s NPSH&lt;sub&gt;r&lt;/sub&gt; curve — NPSH&lt;sub&gt;r&lt;/sub&gt; at the operating point is unknown.</translation>
    </message>
    <message>
        <source>Kriva NPSH&lt;sub&gt;r&lt;/sub&gt; pumpe nije zadata — prikazan je samo NPSH&lt;sub&gt;a&lt;/sub&gt;(Q).</source>
        <translation>No pump NPSH&lt;sub&gt;r&lt;/sub&gt; curve given — only NPSH&lt;sub&gt;a&lt;/sub&gt;(Q) is shown.</translation>
    </message>
    <message>
        <source>Uslov NPSH&lt;sub&gt;a&lt;/sub&gt; ≥ NPSH&lt;sub&gt;r&lt;/sub&gt; + rezerva ne važi ni za jedan protok krive pumpe.</source>
        <translation>The condition NPSH&lt;sub&gt;a&lt;/sub&gt; ≥ NPSH&lt;sub&gt;r&lt;/sub&gt; + margin is not met at any flow of the pump curve.</translation>
    </message>
    <message>
        <source>Najmanji protok bez kavitacije: Q&lt;sub&gt;min&lt;/sub&gt; = {0} {1}.</source>
        <translation>Minimum cavitation-free flow: Q&lt;sub&gt;min&lt;/sub&gt; = {0} {1}.</translation>
    </message>
    <message>
        <source>Najveći protok bez kavitacije (NPSH&lt;sub&gt;a&lt;/sub&gt; = NPSH&lt;sub&gt;r&lt;/sub&gt; + rezerva): Q&lt;sub&gt;max&lt;/sub&gt; = {0} {1}.</source>
        <translation>Maximum cavitation-free flow (NPSH&lt;sub&gt;a&lt;/sub&gt; = NPSH&lt;sub&gt;r&lt;/sub&gt; + margin): Q&lt;sub&gt;max&lt;/sub&gt; = {0} {1}.</translation>
    </message>
    <message>
        <source>Uslov NPSH&lt;sub&gt;a&lt;/sub&gt; ≥ NPSH&lt;sub&gt;r&lt;/sub&gt; + rezerva važi do kraja krive pumpe (Q = {0} {1}) — Q&lt;sub&gt;max&lt;/sub&gt; je izvan opsega krive.</source>
        <translation>The condition NPSH&lt;sub&gt;a&lt;/sub&gt; ≥ NPSH&lt;sub&gt;r&lt;/sub&gt; + margin holds up to the end of the pump curve (Q = {0} {1}) — Q&lt;sub&gt;max&lt;/sub&gt; lies beyond the curve.</translation>
    </message>
    <message>
        <source>Protok Q [{0}]</source>
        <translation>Flow rate Q [{0}]</translation>
    </message>
    <message>
        <source>raspoloživi (usisni cjevovod)</source>
        <translation>available (suction line)</translation>
    </message>
    <message>
        <source>potrebni (pumpa)</source>
        <translation>required (pump)</translation>
    </message>
    <message>
        <source>+ rezerva {0} m</source>
        <translation>+ margin {0} m</translation>
    </message>
    <message>
        <source>opasnost od kavitacije</source>
        <translation>cavitation risk</translation>
    </message>
    <message>
        <source>radna tačka</source>
        <translation>operating point</translation>
    </message>
    <message>
        <source>pumpe u radnoj tački</source>
        <translation>at the operating point</translation>
    </message>
    <message>
        <source>Granične vrijednosti</source>
        <translation>Installation limits</translation>
    </message>
    <message>
        <source>Najveća usisna visina, H&lt;sub&gt;s,max&lt;/sub&gt;</source>
        <translation>Maximum suction lift, H&lt;sub&gt;s,max&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>Najmanja visina dotoka, H&lt;sub&gt;s,min&lt;/sub&gt;</source>
        <translation>Minimum flooded suction head, H&lt;sub&gt;s,min&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>Najveća temperatura vode, T&lt;sub&gt;max&lt;/sub&gt;</source>
        <translation>Maximum water temperature, T&lt;sub&gt;max&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>Najmanji pritisak u rezervoaru, p&lt;sub&gt;e,min&lt;/sub&gt;</source>
        <translation>Minimum tank pressure, p&lt;sub&gt;e,min&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>usisna visina nije moguća — nivo bar {0} m iznad ose pumpe</source>
        <translation>suction lift not possible — level at least {0} m above the pump axis</translation>
    </message>
    <message>
        <source>dotok nije potreban — dozvoljena usisna visina do {0} m</source>
        <translation>flooded suction not needed — suction lift allowed up to {0} m</translation>
    </message>
    <message>
        <source>iznad {0} °C (granica opsega svojstava)</source>
        <translation>above {0} °C (end of the property range)</translation>
    </message>
    <message>
        <source>uslov nije ispunjen ni na {0} °C</source>
        <translation>condition not met even at {0} °C</translation>
    </message>
    <message>
        <source>samo kad program računa svojstva vode</source>
        <translation>only when the program calculates the water properties</translation>
    </message>
    <message>
        <source>otvoren rezervoar</source>
        <translation>open tank</translation>
    </message>
    <message>
        <source>bilo koji, i potpuni vakuum</source>
        <translation>any, even full vacuum</translation>
    </message>
    <message>
        <source>Granice za NPSH&lt;sub&gt;a&lt;/sub&gt; = NPSH&lt;sub&gt;r&lt;/sub&gt; + rezerva = {0} m, uz iste ostale podatke; gubici u cjevovodu se ne mijenjaju sa visinom H&lt;sub&gt;s&lt;/sub&gt;.</source>
        <translation>Limits for NPSH&lt;sub&gt;a&lt;/sub&gt; = NPSH&lt;sub&gt;r&lt;/sub&gt; + margin = {0} m with all other data unchanged; the pipe losses do not change with the height H&lt;sub&gt;s&lt;/sub&gt;.</translation>
    </message>
    <message>
        <source>Program za proračun raspoložive neto pozitivne usisne visine (NPSHa) pumpi</source>
        <translation>Calculation of the available net positive suction head (NPSHa) of pumps</translation>
    </message>
    <message>
        <source>Naziv projekta</source>
        <translation>Project name</translation>
    </message>
    <message>
        <source>Oznaka pumpe / pozicija</source>
        <translation>Pump tag / item no.</translation>
    </message>
    <message>
        <source>Investitor</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Obradio</source>
        <translation>Prepared by</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Napomena</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Dozvoljeno od {0} do {1}</source>
        <translation>Allowed from {0} to {1}</translation>
    </message>
    <message>
        <source>Pritisak na ulazu u pumpu je ispod napona pare — tečnost isparava u usisnom cjevovodu.</source>
        <translation>The pressure at the pump inlet is below the vapour pressure — the liquid flashes in the suction line.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Slučaj</source>
        <translation>Case</translation>
    </message>
    <message>
        <source>Usisni slučaj</source>
        <translation>Suction case</translation>
    </message>
    <message>
        <source>Lokacija i rezervoar</source>
        <translation>Site and tank</translation>
    </message>
    <message>
        <source>Nadmorska visina lokacije</source>
        <translation>Site altitude</translation>
    </message>
    <message>
        <source>Nadmorska visina mjesta ugradnje; određuje atmosferski pritisak.</source>
        <translation>Altitude of the installation site; it determines the atmospheric pressure.</translation>
    </message>
    <message>
        <source>Geodetska visina H&lt;sub&gt;s&lt;/sub&gt;</source>
        <translation>Static height H&lt;sub&gt;s&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>Visinska razlika između nivoa tečnosti i ose pumpe (uvijek pozitivna; slučaj određuje predznak).</source>
        <translation>Height difference between the liquid level and the pump axis (always positive; the suction case determines its sign).</translation>
    </message>
    <message>
        <source>Pritisak u rezervoaru p&lt;sub&gt;e&lt;/sub&gt; (manometarski)</source>
        <translation>Tank pressure p&lt;sub&gt;e&lt;/sub&gt; (gauge)</translation>
    </message>
    <message>
        <source>Manometarski pritisak iznad nivoa tečnosti u zatvorenom rezervoaru; negativan za vakuum.</source>
        <translation>Gauge pressure above the liquid level in a closed tank; negative for a vacuum.</translation>
    </message>
    <message>
        <source>Radna tačka</source>
        <translation>Operating point</translation>
    </message>
    <message>
        <source>Protok Q</source>
        <translation>Flow rate Q</translation>
    </message>
    <message>
        <source>Radni protok pumpe u izabranoj jedinici.</source>
        <translation>Operating flow of the pump in the selected unit.</translation>
    </message>
    <message>
        <source>Jedinica protoka; promjena jedinice ne preračunava unesene vrijednosti.</source>
        <translation>Flow unit; changing the unit does not convert the values entered.</translation>
    </message>
    <message>
        <source>Fluid</source>
        <translation>Liquid</translation>
    </message>
    <message>
        <source>Vrsta fluida</source>
        <translation>Liquid</translation>
    </message>
    <message>
        <source>Voda i morska voda: program računa gustinu, viskoznost i napon pare iz temperature.</source>
        <translation>Water and seawater: the program calculates density, viscosity and vapour pressure from the temperature.</translation>
    </message>
    <message>
        <source>Temperatura T</source>
        <translation>Temperature T</translation>
    </message>
    <message>
        <source>Temperatura tečnosti na ulazu u usisni cjevovod.</source>
        <translation>Liquid temperature at the entrance of the suction line.</translation>
    </message>
    <message>
        <source>Salinitet S</source>
        <translation>Salinity S</translation>
    </message>
    <message>
        <source>Salinitet morske vode.</source>
        <translation>Salinity of the seawater.</translation>
    </message>
    <message>
        <source>Svojstva fluida</source>
        <translation>Liquid properties</translation>
    </message>
    <message>
        <source>Gustina ρ</source>
        <translation>Density ρ</translation>
    </message>
    <message>
        <source>Gustina tečnosti.</source>
        <translation>Density of the liquid.</translation>
    </message>
    <message>
        <source>Kinematska viskoznost ν</source>
        <translation>Kinematic viscosity ν</translation>
    </message>
    <message>
        <source>Kinematska viskoznost tečnosti.</source>
        <translation>Kinematic viscosity of the liquid.</translation>
    </message>
    <message>
        <source>Napon pare p&lt;sub&gt;v&lt;/sub&gt;</source>
        <translation>Vapour pressure p&lt;sub&gt;v&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>Apsolutni napon zasićene pare na radnoj temperaturi.</source>
        <translation>Absolute saturation vapour pressure at the operating temperature.</translation>
    </message>
    <message>
        <source>Za vodu i morsku vodu program računa svojstva i upisuje ih ovdje; za drugi fluid unesite ih ručno.</source>
        <translation>For water and seawater the program calculates the properties and fills them in here; for another liquid enter them by hand.</translation>
    </message>
    <message>
        <source>Usisni cjevovod</source>
        <translation>Suction line</translation>
    </message>
    <message>
        <source>Dionice usisnog cjevovoda od rezervoara do pumpe; izaberite red da biste ga uredili.</source>
        <translation>Sections of the suction line from the tank to the pump; select a row to edit it.</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>L [m]</source>
        <translation>L [m]</translation>
    </message>
    <message>
        <source>d [mm]</source>
        <translation>d [mm]</translation>
    </message>
    <message>
        <source>Σζ</source>
        <translation>Σζ</translation>
    </message>
    <message>
        <source>v [m/s]</source>
        <translation>v [m/s]</translation>
    </message>
    <message>
        <source>Re</source>
        <translation>Re</translation>
    </message>
    <message>
        <source>λ</source>
        <translation>λ</translation>
    </message>
    <message>
        <source>Dodaj dionicu</source>
        <translation>Add section</translation>
    </message>
    <message>
        <source>Dodaje dionicu iza izabrane (prema pumpi).</source>
        <translation>Adds a section after the selected one (towards the pump).</translation>
    </message>
    <message>
        <source>Ukloni dionicu</source>
        <translation>Remove section</translation>
    </message>
    <message>
        <source>Uklanja izabranu dionicu.</source>
        <translation>Removes the selected section.</translation>
    </message>
    <message>
        <source>Izabrana dionica</source>
        <translation>Selected section</translation>
    </message>
    <message>
        <source>Dužina L</source>
        <translation>Length L</translation>
    </message>
    <message>
        <source>Dužina dionice.</source>
        <translation>Length of the section.</translation>
    </message>
    <message>
        <source>Unutrašnji prečnik cijevi.</source>
        <translation>Inside diameter of the pipe.</translation>
    </message>
    <message>
        <source>Hrapavost ε</source>
        <translation>Roughness ε</translation>
    </message>
    <message>
        <source>Apsolutna hrapavost zida cijevi.</source>
        <translation>Absolute roughness of the pipe wall.</translation>
    </message>
    <message>
        <source>Dodatni ζ</source>
        <translation>Additional ζ</translation>
    </message>
    <message>
        <source>Zbir dodatnih koeficijenata lokalnih otpora dionice (van tabele fitinga).</source>
        <translation>Sum of the section&apos;s additional minor loss coefficients (not in the fittings table).</translation>
    </message>
    <message>
        <source>Fiting</source>
        <translation>Fitting</translation>
    </message>
    <message>
        <source>ζ</source>
        <translation>ζ</translation>
    </message>
    <message>
        <source>Kom.</source>
        <translation>Qty</translation>
    </message>
    <message>
        <source>Σζ izabrane dionice (fitinzi + dodatni):</source>
        <translation>Σζ of the selected section (fittings + additional):</translation>
    </message>
    <message>
        <source>Pumpa</source>
        <translation>Pump</translation>
    </message>
    <message>
        <source>NPSH&lt;sub&gt;r&lt;/sub&gt; pumpe</source>
        <translation>Pump NPSH&lt;sub&gt;r&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>Potrebni NPSH pumpe u radnoj tački (kataloški podatak); 0 = nije zadat.</source>
        <translation>Required NPSH of the pump at the operating point (catalogue value); 0 = not given.</translation>
    </message>
    <message>
        <source>Tražena rezerva</source>
        <translation>Required NPSH margin</translation>
    </message>
    <message>
        <source>Rezerva koju NPSH&lt;sub&gt;a&lt;/sub&gt; mora imati iznad NPSH&lt;sub&gt;r&lt;/sub&gt;.</source>
        <translation>Margin that NPSH&lt;sub&gt;a&lt;/sub&gt; must keep above NPSH&lt;sub&gt;r&lt;/sub&gt;.</translation>
    </message>
    <message>
        <source>Sa bar dvije tačke program uzima NPSH&lt;sub&gt;r&lt;/sub&gt; sa krive u radnoj tački.</source>
        <translation>With at least two points the program takes NPSH&lt;sub&gt;r&lt;/sub&gt; from the curve at the operating point.</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>NPSHr [m]</source>
        <translation>NPSHr [m]</translation>
    </message>
    <message>
        <source>Dodaj tačku</source>
        <translation>Add point</translation>
    </message>
    <message>
        <source>Dodaje tačku krive.</source>
        <translation>Adds a curve point.</translation>
    </message>
    <message>
        <source>Ukloni tačku</source>
        <translation>Remove point</translation>
    </message>
    <message>
        <source>Uklanja izabranu (ili posljednju) tačku.</source>
        <translation>Removes the selected (or the last) point.</translation>
    </message>
    <message>
        <source>Rezultat</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>NPSH&lt;sub&gt;a&lt;/sub&gt; raspoloživi</source>
        <translation>Available NPSH&lt;sub&gt;a&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>Rezerva NPSH&lt;sub&gt;a&lt;/sub&gt; − NPSH&lt;sub&gt;r&lt;/sub&gt;</source>
        <translation>Margin NPSH&lt;sub&gt;a&lt;/sub&gt; − NPSH&lt;sub&gt;r&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>Proračun (priključak pumpe)</source>
        <translation>Calculation (pump connection)</translation>
    </message>
    <message>
        <source>p&lt;sub&gt;atm&lt;/sub&gt; (atmosferski)</source>
        <translation>p&lt;sub&gt;atm&lt;/sub&gt; (atmospheric)</translation>
    </message>
    <message>
        <source>p&lt;sub&gt;pov&lt;/sub&gt; (na površini)</source>
        <translation>p&lt;sub&gt;surf&lt;/sub&gt; (at the surface)</translation>
    </message>
    <message>
        <source>p&lt;sub&gt;v&lt;/sub&gt; (napon pare)</source>
        <translation>p&lt;sub&gt;v&lt;/sub&gt; (vapour pressure)</translation>
    </message>
    <message>
        <source>(p&lt;sub&gt;pov&lt;/sub&gt; − p&lt;sub&gt;v&lt;/sub&gt;)/(ρg)</source>
        <translation>(p&lt;sub&gt;surf&lt;/sub&gt; − p&lt;sub&gt;v&lt;/sub&gt;)/(ρg)</translation>
    </message>
    <message>
        <source>Geodetska visina ±H&lt;sub&gt;s&lt;/sub&gt;</source>
        <translation>Static height ±H&lt;sub&gt;s&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>Gubici h&lt;sub&gt;gub&lt;/sub&gt;</source>
        <translation>Losses h&lt;sub&gt;L&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>Gubici trenja h&lt;sub&gt;tr&lt;/sub&gt;</source>
        <translation>Friction losses h&lt;sub&gt;f&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>Lokalni gubici h&lt;sub&gt;lok&lt;/sub&gt;</source>
        <translation>Minor losses h&lt;sub&gt;m&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>p&lt;sub&gt;ul&lt;/sub&gt; (na ulazu u pumpu)</source>
        <translation>p&lt;sub&gt;in&lt;/sub&gt; (at the pump inlet)</translation>
    </message>
    <message>
        <source>Brzina v</source>
        <translation>Velocity v</translation>
    </message>
    <message>
        <source>Brzinska visina v²/2g</source>
        <translation>Velocity head v²/2g</translation>
    </message>
    <message>
        <source>Reynoldsov broj Re</source>
        <translation>Reynolds number Re</translation>
    </message>
    <message>
        <source>Režim strujanja</source>
        <translation>Flow regime</translation>
    </message>
    <message>
        <source>Koeficijent trenja λ</source>
        <translation>Friction factor λ</translation>
    </message>
    <message>
        <source>Granične vrijednosti</source>
        <translation>Installation limits</translation>
    </message>
    <message>
        <source>NPSH dijagram</source>
        <translation>NPSH diagram</translation>
    </message>
    <message>
        <source>Šema slučaja</source>
        <translation>Case diagram</translation>
    </message>
    <message>
        <source>&amp;Projekat</source>
        <translation>&amp;Project</translation>
    </message>
    <message>
        <source>Jezik</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Po&amp;moć</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Novi projekat</source>
        <translation>&amp;New project</translation>
    </message>
    <message>
        <source>Počinje novi projekat sa podrazumijevanim podacima.</source>
        <translation>Starts a new project with the default data.</translation>
    </message>
    <message>
        <source>&amp;Otvori...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>Otvara snimljeni projekat.</source>
        <translation>Opens a saved project.</translation>
    </message>
    <message>
        <source>&amp;Snimi</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Snima projekat.</source>
        <translation>Saves the project.</translation>
    </message>
    <message>
        <source>Snimi &amp;kao...</source>
        <translation>Save &amp;as...</translation>
    </message>
    <message>
        <source>Snima projekat pod novim imenom.</source>
        <translation>Saves the project under a new name.</translation>
    </message>
    <message>
        <source>Podaci o &amp;projektu...</source>
        <translation>Project &amp;data...</translation>
    </message>
    <message>
        <source>Naziv projekta, oznaka pumpe, investitor, obradio, datum, napomena.</source>
        <translation>Project name, pump tag, client, prepared by, date, note.</translation>
    </message>
    <message>
        <source>Pravi PDF izvještaj sa kompletnim proračunom.</source>
        <translation>Creates a PDF report with the complete calculation.</translation>
    </message>
    <message>
        <source>&amp;Izlaz</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;O programu...</source>
        <translation>&amp;About...</translation>
    </message>
    <message>
        <source>Nepoznata greška.</source>
        <translation>Unknown error.</translation>
    </message>
    <message>
        <source>Radnja nije izvršena:

{0}</source>
        <translation>The action could not be completed:

{0}</translation>
    </message>
    <message>
        <source>Slučaj {0}: {1}</source>
        <translation>Case {0}: {1}</translation>
    </message>
    <message>
        <source>Dionica 1 od 1</source>
        <translation>Section 1 of 1</translation>
    </message>
    <message>
        <source>Dionica {0} od {1} — uz pumpu</source>
        <translation>Section {0} of {1} — at the pump</translation>
    </message>
    <message>
        <source>Dionica {0} od {1}</source>
        <translation>Section {0} of {1}</translation>
    </message>
    <message>
        <source>Posljednja dionica — priključak pumpe</source>
        <translation>Last section — pump connection</translation>
    </message>
    <message>
        <source>Novi projekat</source>
        <translation>New project</translation>
    </message>
    <message>
        <source>Projekat ima nesnimljene izmjene. Snimiti ih?</source>
        <translation>The project has unsaved changes. Save them?</translation>
    </message>
    <message>
        <source>Novi projekat.</source>
        <translation>New project.</translation>
    </message>
    <message>
        <source>Otvori projekat</source>
        <translation>Open project</translation>
    </message>
    <message>
        <source>Projekat nije moguće otvoriti:
{0}

{1}</source>
        <translation>The project cannot be opened:
{0}

{1}</translation>
    </message>
    <message>
        <source>Otvoren projekat: {0}</source>
        <translation>Project opened: {0}</translation>
    </message>
    <message>
        <source>Snimi projekat</source>
        <translation>Save project</translation>
    </message>
    <message>
        <source>Projekat nije snimljen:
{0}

{1}</source>
        <translation>The project was not saved:
{0}

{1}</translation>
    </message>
    <message>
        <source>Snimljeno: {0}</source>
        <translation>Saved: {0}</translation>
    </message>
    <message>
        <source>{0} projekat (*{1});;Svi fajlovi (*)</source>
        <translation>{0} project (*{1});;All files (*)</translation>
    </message>
    <message>
        <source>NPSH proracun</source>
        <translation>NPSH calculation</translation>
    </message>
    <message>
        <source>Očisti listu</source>
        <translation>Clear list</translation>
    </message>
    <message>
        <source>Ispravite ulazne podatke prije izrade izvještaja:

{0}</source>
        <translation>Correct the input data before creating the report:

{0}</translation>
    </message>
    <message>
        <source>PDF izvještaj</source>
        <translation>PDF report</translation>
    </message>
    <message>
        <source>PDF dokument (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>PDF nije moguće upisati — fajl je možda otvoren u drugom programu:
{0}</source>
        <translation>The PDF cannot be written — the file may be open in another program:
{0}</translation>
    </message>
    <message>
        <source>PDF izvještaj nije napravljen:

{0}</source>
        <translation>The PDF report was not created:

{0}</translation>
    </message>
    <message>
        <source>PDF izvještaj ({0} str.): {1}</source>
        <translation>PDF report ({0} p.): {1}</translation>
    </message>
    <message>
        <source>Jezik će biti promijenjen nakon ponovnog pokretanja programa.</source>
        <translation>The language will change when the program is started again.</translation>
    </message>
    <message>
        <source>NPSH&lt;sub&gt;r&lt;/sub&gt; sa krive pumpe</source>
        <translation>NPSH&lt;sub&gt;r&lt;/sub&gt; from the pump curve</translation>
    </message>
    <message>
        <source>Za više dionica: vrijednost u posljednjoj dionici (priključak pumpe); ostale dionice su u tabeli na kartici „Usisni cjevovod“.</source>
        <translation>With several sections: the value in the last section (pump connection); the other sections are in the table on the “Suction line” tab.</translation>
    </message>
    <message>
        <source>Unesite NPSH&lt;sub&gt;r&lt;/sub&gt; pumpe (kataloški podatak) za provjeru kavitacije.</source>
        <translation>Enter the pump NPSH&lt;sub&gt;r&lt;/sub&gt; (catalogue value) to check for cavitation.</translation>
    </message>
    <message>
        <source>Unesite NPSH&lt;sub&gt;r&lt;/sub&gt; pumpe za granične vrijednosti.</source>
        <translation>Enter the pump NPSH&lt;sub&gt;r&lt;/sub&gt; to obtain the installation limits.</translation>
    </message>
    <message>
        <source>✖ Neispravan unos: {0}</source>
        <translation>✖ Invalid input: {0}</translation>
    </message>
    <message>
        <source>Dijagram nije moguć — ispravite ulazne podatke.</source>
        <translation>No diagram — correct the input data.</translation>
    </message>
    <message>
        <source>—</source>
        <translation>—</translation>
    </message>
    <message>
        <source>h [m]</source>
        <translation>h [m]</translation>
    </message>
    <message>
        <source>Prečnik d</source>
        <translation>Diameter d</translation>
    </message>
    <message>
        <source>Kriva NPSHr(Q) pumpe</source>
        <translation>Pump NPSHr(Q) curve</translation>
    </message>
    <message>
        <source>Projekat ima {n} dionica; prozor prima najviše {max}.</source>
        <translation>The project has {n} sections; the window holds at most {max}.</translation>
    </message>
    <message>
        <source>Kriva NPSHr ima {n} tačaka; prozor prima najviše {max}.</source>
        <translation>The NPSHr curve has {n} points; the window holds at most {max}.</translation>
    </message>
    <message>
        <source>Izbor jezika nije sačuvan: podešavanja se ne mogu upisati.</source>
        <translation>The language choice was not saved: the settings cannot be written.</translation>
    </message>
    <message>
        <source>Ne&amp;davni projekti</source>
        <translation>Recen&amp;t projects</translation>
    </message>
    <message>
        <source>Po&amp;dešavanja</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>&amp;Jezik</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>PDF iz&amp;vještaj...</source>
        <translation>PDF &amp;report...</translation>
    </message>
    <message>
        <source>Dionica {0}: {1}</source>
        <translation>Section {0}: {1}</translation>
    </message>
    <message>
        <source>Tačka krive {0}: {1}</source>
        <translation>Curve point {0}: {1}</translation>
    </message>
    <message>
        <source>Neke vrijednosti iz fajla su izvan opsega svojih polja; program koristi najbližu dozvoljenu vrijednost:</source>
        <translation>Some values in the file lie outside the ranges of their fields; the program uses the nearest allowed value:</translation>
    </message>
    <message>
        <source>PDF nije moguće upisati: u folder {folder} se ne može pisati.</source>
        <translation>The PDF cannot be written: the folder {folder} is not writable.</translation>
    </message>
    <message>
        <source>nije broj</source>
        <translation>not a number</translation>
    </message>
    <message>
        <source>(vrijednost novog projekta)</source>
        <translation>(value of a new project)</translation>
    </message>
    <message>
        <source>(najmanja vrijednost polja)</source>
        <translation>(the field&apos;s minimum)</translation>
    </message>
    <message>
        <source>Fajl {path} je izmijenjen izvan ovog prozora otkako je otvoren ili posljednji put snimljen ovdje. Snimiti preko njega?</source>
        <translation>The file {path} was changed outside this window since it was opened or last saved here. Save over it?</translation>
    </message>
    <message>
        <source>Programski fajl {path} se ne može pročitati: {reason}.</source>
        <translation>The program file {path} cannot be read: {reason}.</translation>
    </message>
</context>
<context>
    <name>ProjectDialog</name>
    <message>
        <source>Podaci o projektu</source>
        <translation>Project data</translation>
    </message>
    <message>
        <source>Naziv projekta</source>
        <translation>Project name</translation>
    </message>
    <message>
        <source>Oznaka pumpe / pozicija</source>
        <translation>Pump tag / item no.</translation>
    </message>
    <message>
        <source>Investitor</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Obradio</source>
        <translation>Prepared by</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Napomena</source>
        <translation>Note</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>Proračun raspoložive neto pozitivne usisne visine (NPSHa)</source>
        <translation>Calculation of the available net positive suction head (NPSHa)</translation>
    </message>
    <message>
        <source>Proračun raspoložive neto pozitivne usisne visine (NPSH&lt;sub&gt;a&lt;/sub&gt;)</source>
        <translation>Calculation of the available net positive suction head (NPSH&lt;sub&gt;a&lt;/sub&gt;)</translation>
    </message>
    <message>
        <source>Proračun NPSHa</source>
        <translation>NPSHa calculation</translation>
    </message>
    <message>
        <source>Strana {0} od {1}</source>
        <translation>Page {0} of {1}</translation>
    </message>
    <message>
        <source>{d:02d}.{m:02d}.{y}.</source>
        <translation>{y}-{m:02d}-{d:02d}</translation>
    </message>
    <message>
        <source>Obradio: {0}</source>
        <translation>Prepared by: {0}</translation>
    </message>
    <message>
        <source>Podaci o projektu</source>
        <translation>Project data</translation>
    </message>
    <message>
        <source>Karakteristični slučaj</source>
        <translation>Suction case</translation>
    </message>
    <message>
        <source>Ulazni podaci</source>
        <translation>Input data</translation>
    </message>
    <message>
        <source>Proračun</source>
        <translation>Calculation</translation>
    </message>
    <message>
        <source>Rezultat i ocjena</source>
        <translation>Result and assessment</translation>
    </message>
    <message>
        <source>Dijagram NPSH</source>
        <translation>NPSH diagram</translation>
    </message>
    <message>
        <source>&lt;b&gt;Slučaj {code}: {title}&lt;/b&gt; — {subtitle}.</source>
        <translation>&lt;b&gt;Case {code}: {title}&lt;/b&gt; — {subtitle}.</translation>
    </message>
    <message>
        <source>Veličina</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Oznaka</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>Vrijednost</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Jedinica</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Nadmorska visina</source>
        <translation>Site altitude</translation>
    </message>
    <message>
        <source>Visinska razlika nivoa tečnosti i ose pumpe</source>
        <translation>Height of the liquid level relative to the pump axis</translation>
    </message>
    <message>
        <source>Položaj nivoa u odnosu na osu pumpe</source>
        <translation>Liquid level relative to the pump axis</translation>
    </message>
    <message>
        <source>iznad (dotok)</source>
        <translation>above (flooded suction)</translation>
    </message>
    <message>
        <source>ispod (usisna visina)</source>
        <translation>below (suction lift)</translation>
    </message>
    <message>
        <source>Manometarski pritisak u rezervoaru</source>
        <translation>Tank gauge pressure</translation>
    </message>
    <message>
        <source>Zapreminski protok</source>
        <translation>Volume flow rate</translation>
    </message>
    <message>
        <source>Fluid</source>
        <translation>Liquid</translation>
    </message>
    <message>
        <source> (tabela, interpolacija)</source>
        <translation> (table, interpolated)</translation>
    </message>
    <message>
        <source> (IAPWS-95, zasićena tečnost)</source>
        <translation> (IAPWS-95, saturated liquid)</translation>
    </message>
    <message>
        <source> (MIT model morske vode)</source>
        <translation> (MIT seawater model)</translation>
    </message>
    <message>
        <source>Salinitet morske vode</source>
        <translation>Seawater salinity</translation>
    </message>
    <message>
        <source>Temperatura fluida</source>
        <translation>Liquid temperature</translation>
    </message>
    <message>
        <source>Gustina</source>
        <translation>Density</translation>
    </message>
    <message>
        <source>Kinematska viskoznost</source>
        <translation>Kinematic viscosity</translation>
    </message>
    <message>
        <source>Napon pare</source>
        <translation>Vapour pressure</translation>
    </message>
    <message>
        <source>Dionice usisnog cjevovoda</source>
        <translation>Suction line sections</translation>
    </message>
    <message>
        <source>Dužina usisnog cjevovoda</source>
        <translation>Suction line length</translation>
    </message>
    <message>
        <source>Unutrašnji prečnik</source>
        <translation>Inside diameter</translation>
    </message>
    <message>
        <source>Apsolutna hrapavost zida</source>
        <translation>Absolute wall roughness</translation>
    </message>
    <message>
        <source>Dionica</source>
        <translation>Section</translation>
    </message>
    <message>
        <source>Dionice su numerisane redom od rezervoara (1) do pumpe ({0}); lokalni otpori dionice računaju se sa brzinom u toj dionici.</source>
        <translation>The sections are numbered in order from the tank (1) to the pump ({0}); the minor losses of a section are calculated with the velocity in that section.</translation>
    </message>
    <message>
        <source>Lokalni otpori</source>
        <translation>Minor losses</translation>
    </message>
    <message>
        <source>Element</source>
        <translation>Fitting</translation>
    </message>
    <message>
        <source>Kom.</source>
        <translation>Qty</translation>
    </message>
    <message>
        <source>Ostali lokalni otpori (zadato ukupno)</source>
        <translation>Other minor losses (given as a total)</translation>
    </message>
    <message>
        <source>Ukupno, Σζ</source>
        <translation>Total, Σζ</translation>
    </message>
    <message>
        <source>Lokalni otpori nisu zadati (Σζ = 0).</source>
        <translation>No minor losses given (Σζ = 0).</translation>
    </message>
    <message>
        <source>Kriva NPSH&lt;sub&gt;r&lt;/sub&gt; pumpe</source>
        <translation>Pump NPSH&lt;sub&gt;r&lt;/sub&gt; curve</translation>
    </message>
    <message>
        <source>Tačke iz kataloga proizvođača pumpe; između tačaka PCHIP interpolacija, van opsega tačaka kriva se ne produžava.</source>
        <translation>Points from the pump manufacturer&apos;s catalogue; PCHIP interpolation between the points, no extrapolation beyond them.</translation>
    </message>
    <message>
        <source>Atmosferski pritisak (ISA)</source>
        <translation>Atmospheric pressure (ISA)</translation>
    </message>
    <message>
        <source>Pritisak na površini tečnosti (aps.)</source>
        <translation>Pressure at the liquid surface (abs.)</translation>
    </message>
    <message>
        <source>Pritisna visina</source>
        <translation>Pressure head</translation>
    </message>
    <message>
        <source>Hidraulički gubici</source>
        <translation>Hydraulic losses</translation>
    </message>
    <message>
        <source>Q = 0 — nema strujanja</source>
        <translation>Q = 0 — no flow</translation>
    </message>
    <message>
        <source>Gubici po dionicama</source>
        <translation>Losses per section</translation>
    </message>
    <message>
        <source>Za svaku dionicu i: v&lt;sub&gt;i&lt;/sub&gt; = Q / (π·d&lt;sub&gt;i&lt;/sub&gt;²/4), Re&lt;sub&gt;i&lt;/sub&gt; = v&lt;sub&gt;i&lt;/sub&gt;·d&lt;sub&gt;i&lt;/sub&gt;/ν, λ&lt;sub&gt;i&lt;/sub&gt; po Colebrook-White (laminarno 64/Re), {0} = λ&lt;sub&gt;i&lt;/sub&gt;·(L&lt;sub&gt;i&lt;/sub&gt;/d&lt;sub&gt;i&lt;/sub&gt;)·v&lt;sub&gt;i&lt;/sub&gt;²/(2g), {1} = Σζ&lt;sub&gt;i&lt;/sub&gt;·v&lt;sub&gt;i&lt;/sub&gt;²/(2g) — vrijednosti su u tabeli ispod. Brzina v u izrazu za {2} je brzina u posljednjoj dionici (priključak pumpe).</source>
        <translation>For each section i: v&lt;sub&gt;i&lt;/sub&gt; = Q / (π·d&lt;sub&gt;i&lt;/sub&gt;²/4), Re&lt;sub&gt;i&lt;/sub&gt; = v&lt;sub&gt;i&lt;/sub&gt;·d&lt;sub&gt;i&lt;/sub&gt;/ν, λ&lt;sub&gt;i&lt;/sub&gt; from Colebrook-White (laminar: 64/Re), {0} = λ&lt;sub&gt;i&lt;/sub&gt;·(L&lt;sub&gt;i&lt;/sub&gt;/d&lt;sub&gt;i&lt;/sub&gt;)·v&lt;sub&gt;i&lt;/sub&gt;²/(2g), {1} = Σζ&lt;sub&gt;i&lt;/sub&gt;·v&lt;sub&gt;i&lt;/sub&gt;²/(2g) — the values are given in the table below. The velocity v in the expression for {2} is the velocity in the last section (pump connection).</translation>
    </message>
    <message>
        <source>Brzina u usisnom cjevovodu</source>
        <translation>Velocity in the suction line</translation>
    </message>
    <message>
        <source>Brzinska visina</source>
        <translation>Velocity head</translation>
    </message>
    <message>
        <source>Reynoldsov broj</source>
        <translation>Reynolds number</translation>
    </message>
    <message>
        <source>{0} strujanje</source>
        <translation>{0} flow</translation>
    </message>
    <message>
        <source>Koeficijent trenja</source>
        <translation>Friction factor</translation>
    </message>
    <message>
        <source>Gubici trenja</source>
        <translation>Friction losses</translation>
    </message>
    <message>
        <source>Lokalni gubici</source>
        <translation>Minor losses</translation>
    </message>
    <message>
        <source>Ukupni gubici</source>
        <translation>Total losses</translation>
    </message>
    <message>
        <source>Raspoloživi NPSH</source>
        <translation>Available NPSH</translation>
    </message>
    <message>
        <source>Pritisak na usisu pumpe (aps.)</source>
        <translation>Pressure at the pump inlet (abs.)</translation>
    </message>
    <message>
        <source>Ukupno</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Raspoloživi NPSH, NPSH&lt;sub&gt;a&lt;/sub&gt;</source>
        <translation>Available NPSH, NPSH&lt;sub&gt;a&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>Potrebni NPSH pumpe, NPSH&lt;sub&gt;r&lt;/sub&gt;</source>
        <translation>Required NPSH of the pump, NPSH&lt;sub&gt;r&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>nije zadat</source>
        <translation>not given</translation>
    </message>
    <message>
        <source> (sa krive pumpe)</source>
        <translation> (from the pump curve)</translation>
    </message>
    <message>
        <source>Tražena rezerva</source>
        <translation>Required NPSH margin</translation>
    </message>
    <message>
        <source>NPSH&lt;sub&gt;a&lt;/sub&gt; − NPSH&lt;sub&gt;r&lt;/sub&gt;</source>
        <translation>NPSH&lt;sub&gt;a&lt;/sub&gt; − NPSH&lt;sub&gt;r&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>NPSH&lt;sub&gt;r&lt;/sub&gt; pumpe nije zadat — provjera kavitacije nije urađena.</source>
        <translation>Pump NPSH&lt;sub&gt;r&lt;/sub&gt; not given — no cavitation check was made.</translation>
    </message>
</context>
<context>
    <name>SplashScreen</name>
    <message>
        <source>Verzija {0}</source>
        <translation>Version {0}</translation>
    </message>
    <message>
        <source>Spremno.</source>
        <translation>Ready.</translation>
    </message>
    <message>
        <source>Učitavanje baze svojstava vode...</source>
        <translation>Loading the water property table...</translation>
    </message>
    <message>
        <source>Priprema glavnog prozora...</source>
        <translation>Preparing the main window...</translation>
    </message>
</context>
</TS>
